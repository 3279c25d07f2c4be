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

std::pair<QString, QColor> HoldingRiskRow::shadowState(const store::ShadowRow* shadow) {
  if (shadow == nullptr) {
    return {QStringLiteral("未入影子池"), Palette::mutedGrey()};
  }
  const analytics::ExecutionSignal signal = analytics::_shadowSignal(*shadow);
  return {QString::fromStdString(signal.label), Palette::fromArgb(signal.color)};
}

QString HoldingRiskRow::noteText(const store::HoldingRow& holding) {
  return QString::fromStdString(holding.note.empty() ? holding.sideLabel() : holding.note);
}

void HoldingRiskRow::paint(QPainter& painter, const QRect& rect, const store::HoldingRow& holding,
                           const store::ShadowRow* shadow) {
  const auto cells = tableColumns().cells(rect);
  CellPainter::stockCell(painter, cells[0], QString::fromStdString(holding.name),
                         QString::fromStdString(holding.code));
  CellPainter::text(painter, cells[1], QString::fromStdString(store::formatNumber(holding.buyPrice, 3)),
                    Palette::boldFont(13), Palette::ink());
  CellPainter::text(painter, cells[2], QString::fromStdString(store::formatNumber(holding.hardStop, 3)),
                    Palette::boldFont(13), Palette::green());
  CellPainter::text(painter, cells[3], QString::fromStdString(store::formatNumber(holding.targetPrice, 3)),
                    Palette::boldFont(13), Palette::red());
  const auto [label, color] = shadowState(shadow);
  CellPainter::badge(painter, cells[4], label, color);
  CellPainter::text(painter, cells[5], noteText(holding), Palette::font(12), Palette::secondaryGrey());
}

}  // namespace zorvane::report
