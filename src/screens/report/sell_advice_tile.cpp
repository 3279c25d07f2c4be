/*
 * Turns one analytics::SellAdviceRow into a six-column row. cellTexts and textHeadings both give
 * seven entries in the same order, with name and code apart. paint puts those two into the single
 * stock cell, so each later text sits one index past its cell.
 */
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

QStringList SellAdviceTile::textHeadings() {
  return {QStringLiteral("股票"), QStringLiteral("代码"), QStringLiteral("现价"), QStringLiteral("成本"),
          QStringLiteral("盈亏"), QStringLiteral("动作"), QStringLiteral("原因")};
}

QStringList SellAdviceTile::cellTexts(const analytics::SellAdviceRow& row) {
  // Prices keep three decimals, and the profit or loss is a signed percentage.
  return {QString::fromStdString(row.name),
          QString::fromStdString(row.code),
          QString::fromStdString(store::formatNumber(row.currentPrice, 3)),
          QString::fromStdString(store::formatNumber(row.buyPrice, 3)),
          QString::fromStdString(store::formatSignedPercent(row.pnlPercent)),
          QString::fromStdString(row.action),
          QString::fromStdString(row.reason)};
}

void SellAdviceTile::paint(QPainter& painter, const QRect& rect,
                           const analytics::SellAdviceRow& row) {
  const auto cells = tableColumns().cells(rect);
  const QStringList texts = cellTexts(row);
  CellPainter::stockCell(painter, cells[0], texts[0], texts[1]);
  CellPainter::text(painter, cells[1], texts[2], Palette::font(13), Palette::ink());
  CellPainter::text(painter, cells[2], texts[3], Palette::font(13), Palette::ink());
  // The colour follows the sign of the raw pnlPercent, not the formatted text.
  CellPainter::text(painter, cells[3], texts[4], Palette::heavyFont(13),
                    Palette::signColor(row.pnlPercent));
  // The action is a badge in the row's ARGB colour.
  CellPainter::badge(painter, cells[4], texts[5], Palette::fromArgb(row.color));
  CellPainter::text(painter, cells[5], texts[6], Palette::font(12), Palette::secondaryGrey());
}

}  // namespace zorvane::report
