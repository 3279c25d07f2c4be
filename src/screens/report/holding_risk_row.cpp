/*
 * Formats and paints one holding's risk row of a six-column table: stock, buy price, stop, target,
 * shadow state and note. cellTexts yields seven strings, with the name and code kept separate.
 * textHeadings names those seven strings in the same order. paint puts the name and code into one
 * stock cell.
 */
#include "screens/report/holding_risk_row.h"

#include "analytics/shadow_signals.h"
#include "screens/report/cell_painter.h"
#include "screens/report/palette.h"
#include "store/text_formats.h"

#include <QPainter>

namespace zorvane::report {

const TableColumns& HoldingRiskRow::tableColumns() {
  static const TableColumns columns{
      TableColumns::relativeColumn(QStringLiteral("股票"), 22),
      TableColumns::relativeColumn(QStringLiteral("买入价"), 12),
      TableColumns::relativeColumn(QStringLiteral("止损"), 12),
      TableColumns::relativeColumn(QStringLiteral("目标"), 12),
      TableColumns::relativeColumn(QStringLiteral("影子状态"), 18),
      TableColumns::relativeColumn(QStringLiteral("备注"), 24),
  };
  return columns;
}

// A null shadow marks a holding that is not in the shadow pool and gets muted grey. Otherwise the
// label and ARGB colour come from analytics::_shadowSignal.
std::pair<QString, QColor> HoldingRiskRow::shadowState(const store::ShadowRow* shadow) {
  if (shadow == nullptr) {
    return {QStringLiteral("未入影子池"), Palette::mutedGrey()};
  }
  const analytics::ExecutionSignal signal = analytics::_shadowSignal(*shadow);
  return {QString::fromStdString(signal.label), Palette::fromArgb(signal.color)};
}

QString HoldingRiskRow::noteText(const store::HoldingRow& holding) {
  // An empty note falls back to the holding's sideLabel.
  return QString::fromStdString(holding.note.empty() ? holding.sideLabel() : holding.note);
}

QStringList HoldingRiskRow::textHeadings() {
  return {QStringLiteral("股票"), QStringLiteral("代码"), QStringLiteral("买入价"), QStringLiteral("止损"),
          QStringLiteral("目标"), QStringLiteral("影子状态"), QStringLiteral("备注")};
}

QStringList HoldingRiskRow::cellTexts(const store::HoldingRow& holding, const store::ShadowRow* shadow) {
  // Prices are formatted with three decimals by store::formatNumber.
  return {QString::fromStdString(holding.name),
          QString::fromStdString(holding.code),
          QString::fromStdString(store::formatNumber(holding.buyPrice, 3)),
          QString::fromStdString(store::formatNumber(holding.hardStop, 3)),
          QString::fromStdString(store::formatNumber(holding.targetPrice, 3)),
          shadowState(shadow).first,
          noteText(holding)};
}

void HoldingRiskRow::paint(QPainter& painter, const QRect& rect, const store::HoldingRow& holding,
                           const store::ShadowRow* shadow) {
  const auto cells = tableColumns().cells(rect);
  const QStringList texts = cellTexts(holding, shadow);
  // The name and code share the first cell, so from here on each cell index is one less than its
  // text index.
  CellPainter::stockCell(painter, cells[0], texts[0], texts[1]);
  CellPainter::text(painter, cells[1], texts[2], Palette::boldFont(13), Palette::ink());
  CellPainter::text(painter, cells[2], texts[3], Palette::boldFont(13), Palette::green());
  CellPainter::text(painter, cells[3], texts[4], Palette::boldFont(13), Palette::red());
  CellPainter::badge(painter, cells[4], texts[5], shadowState(shadow).second);
  CellPainter::text(painter, cells[5], texts[6], Palette::font(12), Palette::secondaryGrey());
}

}  // namespace zorvane::report
