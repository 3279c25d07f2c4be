/*
 * Declares the eight-column entry group table once and uses it both to paint a row and to give its
 * column geometry. Every figure column fades when the interval behind it is not significant.
 * toolTip maps the cursor's x position to the T+3 or T+10 horizon by comparing it with the column
 * rectangles.
 */
#include "screens/history/entry_group_row.h"

#include "screens/history/evidence_text.h"
#include "screens/history/factor_insight_row.h"
#include "screens/history/history_period_row.h"
#include "screens/kit/cell_painter.h"
#include "screens/kit/palette.h"
#include "screens/page/qt_text.h"

namespace zorvane::screens {

namespace {

using Group = effectiveness::EntryGroup;
using table::CellWeight;
using table::TableCell;

}  // namespace

const table::TableDeclaration<Group>& EntryGroupRow::table() {
  // A function-local static, built on the first call and shared by every later paint, text and
  // layout request.
  static const table::TableDeclaration<Group> declaration(
      QStringLiteral("按买点触发分组"),
      {
          {.heading = QStringLiteral("分组"),
           .width = 1.2,
           .cell = [](const Group& g) { return TableCell::plain(toQString(g.label)); },
           .look = {14, CellWeight::Heavy}},
          {.heading = QStringLiteral("样本"),
           .width = 0.8,
           .cell = [](const Group& g) { return TableCell::integer(QString::number(g.rows), double(g.rows)); }},
          {.heading = QStringLiteral("T+3胜率"),
           .width = 1,
           .cell =
               [](const Group& g) {
                 // The win rate is drawn in ink, and figureColor fades it when the T+3 interval is
                 // not significant.
                 return TableCell::rate(toQString(g.t3.winText()), g.t3.winRate,
                                        EvidenceText::figureColor(Palette::ink(), g.t3Interval));
               }},
          {.heading = QStringLiteral("T+3均值"),
           .width = 1,
           .cell =
               [](const Group& g) {
                 // The mean is coloured by the sign of its return, then faded when not
                 // significant.
                 return TableCell::percent(
                     HistoryPeriodRow::averageCell(g.t3), g.t3.avgReturn,
                     EvidenceText::figureColor(Palette::signColor(g.t3.avgReturn), g.t3Interval));
               },
           .look = {13, CellWeight::Bold}},
          {.heading = QStringLiteral("T+10胜率"),
           .width = 1,
           .cell =
               [](const Group& g) {
                 return TableCell::rate(toQString(g.t10.winText()), g.t10.winRate,
                                        EvidenceText::figureColor(Palette::ink(), g.t10Interval));
               }},
          {.heading = QStringLiteral("T+10胜率95%区间"),
           .width = 1.5,
           .cell = [](const Group& g) { return TableCell::plain(EvidenceText::winRange(g.t10Interval)); },
           .look = {12, CellWeight::Regular, Palette::secondaryGrey()}},
          {.heading = QStringLiteral("T+10均值"),
           .width = 1,
           .cell =
               [](const Group& g) {
                 return TableCell::percent(
                     HistoryPeriodRow::averageCell(g.t10), g.t10.avgReturn,
                     EvidenceText::figureColor(Palette::signColor(g.t10.avgReturn), g.t10Interval));
               },
           .look = {13, CellWeight::Bold}},
          {.heading = QStringLiteral("T+10显著性"),
           .width = 1.1,
           .cell =
               [](const Group& g) {
                 // The significance text uses the same red/green/grey rule as the factor table,
                 // based on the T+10 interval's verdict.
                 return TableCell::plain(EvidenceText::significance(g.t10Interval),
                                         FactorInsightRow::significanceColor(g.t10Interval));
               },
           .look = {13, CellWeight::Bold}},
      });
  return declaration;
}

void EntryGroupRow::paint(QPainter& painter, const QRect& rect, const Group& group) {
  table().paint(painter, rect, group);
}

QString EntryGroupRow::toolTip(const QRect& rect, const QPoint& pos,
                               const effectiveness::EntryGroup& group) {
  // Cells come back in column order: 0 group, 1 samples, 2 T+3 win, 3 T+3 mean, 4 T+10 win, 5 T+10
  // range, 6 T+10 mean, 7 significance.
  const auto cells = tableColumns().cells(rect);
  const QString label = toQString(group.label);
  // Columns 2 through 3 belong to the T+3 horizon.
  if (pos.x() >= cells[2].left() && pos.x() <= cells[3].right()) {
    return EvidenceText::toolTip(label + QStringLiteral(" T+3"), group.t3Interval);
  }
  // Anything from column 4's left edge rightwards is treated as T+10, including the range and
  // significance columns.
  if (pos.x() >= cells[4].left()) {
    return EvidenceText::toolTip(label + QStringLiteral(" T+10"), group.t10Interval);
  }
  // The group and sample columns, and any gap between columns 3 and 4, have no tooltip.
  return {};
}

}  // namespace zorvane::screens
