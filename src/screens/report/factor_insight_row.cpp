/*
 * Formats and paints one factor/reason row of a seven-column table. tableColumns fixes the column
 * order once. cellTexts turns a FactorInsight and its ReturnInterval into seven strings in that
 * order. paint draws them into the row's cells: the mean goes through ReturnText, the suggestion
 * is a coloured badge, and the significance is coloured by its direction.
 */
#include "screens/report/factor_insight_row.h"

#include "screens/report/cell_painter.h"
#include "screens/report/evidence_text.h"
#include "screens/report/palette.h"
#include "screens/report/return_text.h"
#include "store/text_formats.h"

namespace zorvane::report {

const TableColumns& FactorInsightRow::tableColumns() {
  // The relative widths sum to 112; for example, the reason column gets 28/112 = 25% of the row
  // width.
  static const TableColumns columns{
      TableColumns::relativeColumn(QStringLiteral("因子/理由"), 28),
      TableColumns::relativeColumn(QStringLiteral("样本"), 12),
      TableColumns::relativeColumn(QStringLiteral("胜率"), 12),
      TableColumns::relativeColumn(QStringLiteral("胜率95%区间"), 18),
      TableColumns::relativeColumn(QStringLiteral("均值"), 12),
      TableColumns::relativeColumn(QStringLiteral("建议"), 16),
      TableColumns::relativeColumn(QStringLiteral("显著性"), 14),
  };
  return columns;
}

QColor FactorInsightRow::suggestionColor(const std::string& suggestion) {
  // Matched by exact string, so any other suggestion text, including an empty one, falls through
  // to amber.
  if (suggestion == "建议加权") {
    return Palette::red();
  }
  if (suggestion == "建议降权") {
    return Palette::green();
  }
  return Palette::amber();
}

QString FactorInsightRow::winCell(const effectiveness::FactorInsight& insight) {
  // Precision 2 is passed to store::formatNumber; the percent sign is appended here, not by the
  // formatter.
  return QString::fromStdString(store::formatNumber(insight.winRate, 2)) + QStringLiteral("%");
}

QColor FactorInsightRow::significanceColor(const effectiveness::ReturnInterval& interval) {
  // EntryGroupRow also uses this for its T+10 significance column, so changing the labels or
  // colours here recolours both tables.
  if (interval.significance == "显著为正") {
    return Palette::red();
  }
  if (interval.significance == "显著为负") {
    return Palette::green();
  }
  return Palette::mutedGrey();
}

QStringList FactorInsightRow::cellTexts(const effectiveness::FactorInsight& insight,
                                        const effectiveness::ReturnInterval& interval) {
  return {QString::fromStdString(insight.reason), QString::number(insight.count), winCell(insight),
          EvidenceText::winRange(interval), ReturnText::text(insight.avgReturn, true),
          QString::fromStdString(insight.suggestion), EvidenceText::significance(interval)};
}

void FactorInsightRow::paint(QPainter& painter, const QRect& rect,
                             const effectiveness::FactorInsight& insight,
                             const effectiveness::ReturnInterval& interval) {
  const auto cells = tableColumns().cells(rect);
  const QStringList texts = cellTexts(insight, interval);
  CellPainter::text(painter, cells[0], texts[0], Palette::boldFont(13), Palette::ink());
  CellPainter::text(painter, cells[1], texts[1], Palette::font(13), Palette::ink());
  CellPainter::text(painter, cells[2], texts[2], Palette::font(13), Palette::ink());
  CellPainter::text(painter, cells[3], texts[3], Palette::font(12), Palette::secondaryGrey());
  // The mean cell is painted by ReturnText from the raw avgReturn rather than from texts[4], with
  // the same true flag that cellTexts passes.
  ReturnText::paint(painter, cells[4], insight.avgReturn, true);
  CellPainter::badge(painter, cells[5], texts[5], suggestionColor(insight.suggestion));
  CellPainter::text(painter, cells[6], texts[6], Palette::boldFont(13), significanceColor(interval));
}

}  // namespace zorvane::report
