#include "screens/report/sell_advice_tile.h"

#include "screens/report/cell_painter.h"
#include "screens/report/palette.h"
#include "store/text_formats.h"

#include <QPainter>

namespace zorvane::report {

const TableColumns& SellAdviceTile::tableColumns() {
  static const TableColumns columns{
      TableColumns::relativeColumn(QStringLiteral("股票"), 22),
      TableColumns::relativeColumn(QStringLiteral("现价"), 12),
      TableColumns::relativeColumn(QStringLiteral("成本"), 12),
      TableColumns::relativeColumn(QStringLiteral("盈亏"), 12),
      TableColumns::relativeColumn(QStringLiteral("动作"), 16),
      TableColumns::relativeColumn(QStringLiteral("原因"), 28),
  };
  return columns;
}

void SellAdviceTile::paint(QPainter& painter, const QRect& rect,
                           const analytics::SellAdviceRow& row) {
  const auto cells = tableColumns().cells(rect);
  CellPainter::stockCell(painter, cells[0], QString::fromStdString(row.name),
                         QString::fromStdString(row.code));
  CellPainter::text(painter, cells[1], QString::fromStdString(store::formatNumber(row.currentPrice, 3)),
                    Palette::font(13), Palette::ink());
  CellPainter::text(painter, cells[2], QString::fromStdString(store::formatNumber(row.buyPrice, 3)),
                    Palette::font(13), Palette::ink());
  CellPainter::text(painter, cells[3], QString::fromStdString(store::formatSignedPercent(row.pnlPercent)),
                    Palette::heavyFont(13), Palette::signColor(row.pnlPercent));
  CellPainter::badge(painter, cells[4], QString::fromStdString(row.action),
                     Palette::fromArgb(row.color));
  CellPainter::text(painter, cells[5], QString::fromStdString(row.reason), Palette::font(12),
                    Palette::secondaryGrey());
}

}  // namespace zorvane::report
