/*
 * Formats, paints and explains one score-layer row of an eight-column table. cellTexts combines
 * LayerStats (label, win rates, means, T+10 count) with LayerEvidence (the two 95% intervals) in
 * column order. paint draws them, fading each horizon's win rate and mean through that horizon's
 * interval. toolTip maps the cursor to a horizon using the same column layout.
 */
#include "screens/report/history_layer_row.h"

#include "screens/report/cell_painter.h"
#include "screens/report/evidence_text.h"
#include "screens/report/history_period_row.h"
#include "screens/report/palette.h"

namespace zorvane::report {

const TableColumns& HistoryLayerRow::tableColumns() {
  // Built once. The widths sum to 8.8, so a column of weight 1 takes 1/8.8 ≈ 11.4% of the row.
  static const TableColumns columns{
      TableColumns::relativeColumn(QStringLiteral("分层"), 1),
      TableColumns::relativeColumn(QStringLiteral("T+3胜率"), 1),
      TableColumns::relativeColumn(QStringLiteral("T+3胜率95%区间"), 1.5),
      TableColumns::relativeColumn(QStringLiteral("T+3均值"), 1),
      TableColumns::relativeColumn(QStringLiteral("T+10胜率"), 1),
      TableColumns::relativeColumn(QStringLiteral("T+10胜率95%区间"), 1.5),
      TableColumns::relativeColumn(QStringLiteral("T+10均值"), 1),
      TableColumns::relativeColumn(QStringLiteral("样本"), 0.8),
  };
  return columns;
}

QStringList HistoryLayerRow::cellTexts(const effectiveness::LayerStats& layer,
                                       const effectiveness::LayerEvidence& evidence) {
  return {QString::fromStdString(layer.label),
          QString::fromStdString(layer.t3.winText()),
          EvidenceText::winRange(evidence.t3),
          HistoryPeriodRow::averageCell(layer.t3),
          QString::fromStdString(layer.t10.winText()),
          EvidenceText::winRange(evidence.t10),
          HistoryPeriodRow::averageCell(layer.t10),
          QString::number(layer.t10.count)};
}

void HistoryLayerRow::paint(QPainter& painter, const QRect& rect,
                            const effectiveness::LayerStats& layer,
                            const effectiveness::LayerEvidence& evidence) {
  const auto cells = tableColumns().cells(rect);
  const QStringList texts = cellTexts(layer, evidence);
  // Wraps EvidenceText::figureColor, so each figure line below only names its base colour and its
  // horizon's interval.
  const auto figure = [&](const QColor& color, const effectiveness::ReturnInterval& interval) {
    return EvidenceText::figureColor(color, interval);
  };
  CellPainter::text(painter, cells[0], texts[0], Palette::heavyFont(14), Palette::ink());
  CellPainter::text(painter, cells[1], texts[1], Palette::font(13), figure(Palette::ink(), evidence.t3));
  // The interval columns (2 and 5) stay secondary grey and are not passed through figure.
  CellPainter::text(painter, cells[2], texts[2], Palette::font(12), Palette::secondaryGrey());
  CellPainter::text(painter, cells[3], texts[3], Palette::boldFont(13),
                    figure(Palette::signColor(layer.t3.avgReturn), evidence.t3));
  CellPainter::text(painter, cells[4], texts[4], Palette::font(13), figure(Palette::ink(), evidence.t10));
  CellPainter::text(painter, cells[5], texts[5], Palette::font(12), Palette::secondaryGrey());
  CellPainter::text(painter, cells[6], texts[6], Palette::boldFont(13),
                    figure(Palette::signColor(layer.t10.avgReturn), evidence.t10));
  CellPainter::text(painter, cells[7], texts[7], Palette::font(13), Palette::ink());
}

QString HistoryLayerRow::toolTip(const QRect& rect, const QPoint& pos,
                                 const effectiveness::LayerEvidence& evidence) {
  const auto cells = tableColumns().cells(rect);
  // Only columns 1–6 respond. For example, a cursor in column 3 (T+3 mean) gives the T+3 interval
  // and one in column 4 gives T+10. The label column (0) and the sample column (7) fall through to
  // an empty string.
  for (int column = 1; column <= 6; ++column) {
    if (pos.x() < cells[std::size_t(column)].left() || pos.x() > cells[std::size_t(column)].right()) {
      continue;
    }
    // The label comes from the evidence rather than LayerStats, because toolTip receives only the
    // evidence.
    const QString label = QString::fromStdString(evidence.label);
    return column <= 3 ? EvidenceText::toolTip(label + QStringLiteral(" T+3"), evidence.t3)
                       : EvidenceText::toolTip(label + QStringLiteral(" T+10"), evidence.t10);
  }
  return {};
}

}  // namespace zorvane::report
