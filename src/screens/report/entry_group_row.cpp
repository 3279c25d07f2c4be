/*
 * Lays out, paints and explains one entry-group row of an eight-column table. tableColumns builds
 * the shared layout once. cellTexts turns an EntryGroup into eight display strings in that column
 * order. paint splits the row rect into cells with the same layout and draws each text in its own
 * font and colour, fading the T+3 and T+10 figures through their intervals. toolTip maps the
 * cursor's x onto those cells to pick a horizon.
 */
#include "screens/report/entry_group_row.h"

#include "screens/report/cell_painter.h"
#include "screens/report/evidence_text.h"
#include "screens/report/factor_insight_row.h"
#include "screens/report/history_period_row.h"
#include "screens/report/palette.h"

namespace zorvane::report {

const TableColumns& EntryGroupRow::tableColumns() {
  // A function-local static is built on the first call and then shared by paint and toolTip, so
  // the cell indices used in both stay in step with this order.
  static const TableColumns columns{
      TableColumns::relativeColumn(QStringLiteral("分组"), 1.2),
      TableColumns::relativeColumn(QStringLiteral("样本"), 0.8),
      TableColumns::relativeColumn(QStringLiteral("T+3胜率"), 1),
      TableColumns::relativeColumn(QStringLiteral("T+3均值"), 1),
      TableColumns::relativeColumn(QStringLiteral("T+10胜率"), 1),
      TableColumns::relativeColumn(QStringLiteral("T+10胜率95%区间"), 1.5),
      TableColumns::relativeColumn(QStringLiteral("T+10均值"), 1),
      TableColumns::relativeColumn(QStringLiteral("T+10显著性"), 1.1),
  };
  return columns;
}

QStringList EntryGroupRow::cellTexts(const effectiveness::EntryGroup& group) {
  return {QString::fromStdString(group.label),
          QString::number(group.rows),
          QString::fromStdString(group.t3.winText()),
          HistoryPeriodRow::averageCell(group.t3),
          QString::fromStdString(group.t10.winText()),
          EvidenceText::winRange(group.t10Interval),
          HistoryPeriodRow::averageCell(group.t10),
          EvidenceText::significance(group.t10Interval)};
}

void EntryGroupRow::paint(QPainter& painter, const QRect& rect,
                          const effectiveness::EntryGroup& group) {
  // cells follows the column order of tableColumns and texts follows the order of cellTexts;
  // changing one without the other shifts every cell.
  const auto cells = tableColumns().cells(rect);
  const QStringList texts = cellTexts(group);
  const auto& t3 = group.t3Interval;
  const auto& t10 = group.t10Interval;
  CellPainter::text(painter, cells[0], texts[0], Palette::heavyFont(14), Palette::ink());
  CellPainter::text(painter, cells[1], texts[1], Palette::font(13), Palette::ink());
  CellPainter::text(painter, cells[2], texts[2], Palette::font(13),
                    EvidenceText::figureColor(Palette::ink(), t3));
  CellPainter::text(painter, cells[3], texts[3], Palette::boldFont(13),
                    EvidenceText::figureColor(Palette::signColor(group.t3.avgReturn), t3));
  CellPainter::text(painter, cells[4], texts[4], Palette::font(13),
                    EvidenceText::figureColor(Palette::ink(), t10));
  CellPainter::text(painter, cells[5], texts[5], Palette::font(12), Palette::secondaryGrey());
  CellPainter::text(painter, cells[6], texts[6], Palette::boldFont(13),
                    EvidenceText::figureColor(Palette::signColor(group.t10.avgReturn), t10));
  CellPainter::text(painter, cells[7], texts[7], Palette::boldFont(13),
                    FactorInsightRow::significanceColor(t10));
}

QString EntryGroupRow::toolTip(const QRect& rect, const QPoint& pos,
                               const effectiveness::EntryGroup& group) {
  const auto cells = tableColumns().cells(rect);
  const QString label = QString::fromStdString(group.label);
  // Columns 2–3 (T+3 win rate and mean) give the T+3 interval. Anything from column 4 rightwards,
  // including the interval and significance columns, gives T+10. The group and sample columns give
  // an empty string.
  if (pos.x() >= cells[2].left() && pos.x() <= cells[3].right()) {
    return EvidenceText::toolTip(label + QStringLiteral(" T+3"), group.t3Interval);
  }
  if (pos.x() >= cells[4].left()) {
    return EvidenceText::toolTip(label + QStringLiteral(" T+10"), group.t10Interval);
  }
  return {};
}

}  // namespace zorvane::report
