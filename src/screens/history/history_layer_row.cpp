/*
 * Declares the columns of a rank-layer row once and uses them both to paint the row and to explain
 * its figures. Each row is an Entry pairing a layer's statistics with the intervals of its
 * figures. The column builders pick one horizon through pointers to members, so T+3 and T+10 share
 * each builder. toolTip maps the pointer's x position onto the declaration's cell rectangles to
 * choose the horizon it explains.
 */
#include "screens/history/history_layer_row.h"

#include "screens/history/evidence_text.h"
#include "screens/history/history_period_row.h"
#include "screens/kit/cell_painter.h"
#include "screens/kit/palette.h"
#include "screens/page/qt_text.h"

namespace zorvane::screens {

namespace {

using LayerEntry = HistoryLayerRow::Entry;
using table::CellWeight;
using table::TableCell;
using table::TableColumn;

using Horizon = const effectiveness::PeriodStats effectiveness::LayerStats::*;
using Evidence = const effectiveness::ReturnInterval effectiveness::LayerEvidence::*;

// A figure whose mean may be noise is drawn faded; its number stays what it is.
TableColumn<LayerEntry> _winColumn(const char* heading, Horizon horizon, Evidence evidence) {
  return {.heading = QString::fromUtf8(heading),
          .width = 1,
          .cell =
              [horizon, evidence](const LayerEntry& e) {
                // e.layer->*horizon selects t3 or t10 of the layer; e.g. the T+10 column reads
                // layer.t10 and colours it by evidence.t10.
                const effectiveness::PeriodStats& stats = e.layer->*horizon;
                return TableCell::rate(toQString(stats.winText()), stats.winRate,
                                       EvidenceText::figureColor(Palette::ink(), e.evidence->*evidence));
              },
          .look = {13, CellWeight::Regular}};
}

TableColumn<LayerEntry> _rangeColumn(const char* heading, Evidence evidence) {
  return {.heading = QString::fromUtf8(heading),
          .width = 1.5,
          .cell = [evidence](const LayerEntry& e) { return TableCell::plain(EvidenceText::winRange(e.evidence->*evidence)); },
          .look = {12, CellWeight::Regular, Palette::secondaryGrey()}};
}

TableColumn<LayerEntry> _meanColumn(const char* heading, Horizon horizon, Evidence evidence) {
  return {.heading = QString::fromUtf8(heading),
          .width = 1,
          .cell =
              [horizon, evidence](const LayerEntry& e) {
                // averageCell shows "-" for a horizon without samples; the mean's sign colour then
                // goes through figureColor with that horizon's interval.
                const effectiveness::PeriodStats& stats = e.layer->*horizon;
                return TableCell::percent(
                    HistoryPeriodRow::averageCell(stats), stats.avgReturn,
                    EvidenceText::figureColor(Palette::signColor(stats.avgReturn), e.evidence->*evidence));
              },
          .look = {13, CellWeight::Bold}};
}

}  // namespace

const table::TableDeclaration<LayerEntry>& HistoryLayerRow::table() {
  using Layer = effectiveness::LayerStats;
  using LayerEvidence = effectiveness::LayerEvidence;
  // Built once on the first call and shared by paint, toolTip and tableColumns, so the column
  // order here fixes the indexes toolTip tests.
  static const table::TableDeclaration<LayerEntry> declaration(
      QStringLiteral("评分分层验证"),
      {
          {.heading = QStringLiteral("分层"),
           .width = 1,
           .cell = [](const LayerEntry& e) { return TableCell::plain(toQString(e.layer->label)); },
           .look = {14, CellWeight::Heavy}},
          _winColumn("T+3胜率", &Layer::t3, &LayerEvidence::t3),
          _rangeColumn("T+3胜率95%区间", &LayerEvidence::t3),
          _meanColumn("T+3均值", &Layer::t3, &LayerEvidence::t3),
          _winColumn("T+10胜率", &Layer::t10, &LayerEvidence::t10),
          _rangeColumn("T+10胜率95%区间", &LayerEvidence::t10),
          _meanColumn("T+10均值", &Layer::t10, &LayerEvidence::t10),
          {.heading = QStringLiteral("样本"),
           .width = 0.8,
           .cell =
               [](const LayerEntry& e) {
                 // The sample column counts T+10 samples only, for both its text and its numeric
                 // value.
                 return TableCell::integer(QString::number(e.layer->t10.count), double(e.layer->t10.count));
               },
           .look = {13, CellWeight::Regular}},
      });
  return declaration;
}

void HistoryLayerRow::paint(QPainter& painter, const QRect& rect,
                            const effectiveness::LayerStats& layer,
                            const effectiveness::LayerEvidence& evidence) {
  // Entry stores the addresses of layer and evidence, so both must outlive the paint call.
  table().paint(painter, rect, LayerEntry{&layer, &evidence});
}

QString HistoryLayerRow::toolTip(const QRect& rect, const QPoint& pos,
                                 const effectiveness::LayerEvidence& evidence) {
  // cells holds each declared column's rectangle within rect in declaration order: 0 the label, 1
  // to 3 the T+3 win, range and mean, 4 to 6 the T+10 ones, 7 the samples.
  const auto cells = tableColumns().cells(rect);
  // Only columns 1 to 6 have tooltips; a pointer over the label or sample column, or between
  // cells, falls through to the empty string.
  for (int column = 1; column <= 6; ++column) {
    if (pos.x() < cells[std::size_t(column)].left() || pos.x() > cells[std::size_t(column)].right()) {
      continue;
    }
    const QString label = toQString(evidence.label);
    // Columns 1 to 3 explain T+3 and 4 to 6 T+10; e.g. a pointer over column 5, the T+10 range,
    // yields evidence.t10's tooltip titled with the layer label and " T+10".
    return column <= 3 ? EvidenceText::toolTip(label + QStringLiteral(" T+3"), evidence.t3)
                       : EvidenceText::toolTip(label + QStringLiteral(" T+10"), evidence.t10);
  }
  return {};
}

}  // namespace zorvane::screens
