/*
 * Turns one watchlist row into six texts and paints them across five columns, with name and code
 * sharing the first column as a stock cell. cellTexts is the single source of those texts: table
 * builds the copied text from it under textHeadings, and paint draws from it by index, so the
 * order of the six texts must match both. Rank and change fall back to placeholders for stocks
 * outside the shadow pool.
 */
#include "screens/manage/account_watchlist_row.h"

#include "screens/report/cell_painter.h"
#include "screens/report/palette.h"
#include "store/text_formats.h"

#include <QPainter>

namespace zorvane::manage {

using report::CellPainter;
using report::Palette;
using report::TableColumns;

const TableColumns& AccountWatchlistRow::tableColumns() {
  // Five columns with empty titles and relative widths 22, 12, 12, 12 and 30, built once on the
  // first call and shared by every row.
  static const TableColumns columns{
      TableColumns::relativeColumn(QString(), 22), TableColumns::relativeColumn(QString(), 12),
      TableColumns::relativeColumn(QString(), 12), TableColumns::relativeColumn(QString(), 12),
      TableColumns::relativeColumn(QString(), 30),
  };
  return columns;
}

QString AccountWatchlistRow::rankCell(const analytics::WatchlistRow& row) {
  // Outside the shadow pool the rank is replaced by a fixed notice instead of rankText.
  return row.inShadowPool ? QString::fromStdString(row.rankText()) : QStringLiteral("未入影子池");
}

QString AccountWatchlistRow::priceCell(const analytics::WatchlistRow& row) {
  return QString::fromStdString(store::formatNumber(row.price, 2));
}

QString AccountWatchlistRow::changeCell(const analytics::WatchlistRow& row) {
  return row.inShadowPool ? QString::fromStdString(store::formatSignedPercent(row.pctChange))
                          : QStringLiteral("-");
}

QColor AccountWatchlistRow::changeColor(const analytics::WatchlistRow& row) {
  return Palette::signColor(row.pctChange);
}

QString AccountWatchlistRow::noteCell(const analytics::WatchlistRow& row) {
  // An empty note shows "-", so the cell is never blank.
  return row.item.note.empty() ? QStringLiteral("-") : QString::fromStdString(row.item.note);
}

QStringList AccountWatchlistRow::textHeadings() {
  return {QStringLiteral("股票"), QStringLiteral("代码"), QStringLiteral("影子排名"),
          QStringLiteral("最新价"), QStringLiteral("涨跌幅"), QStringLiteral("备注")};
}

QStringList AccountWatchlistRow::cellTexts(const analytics::WatchlistRow& row) {
  return {QString::fromStdString(row.name), QString::fromStdString(row.code), rankCell(row),
          priceCell(row), changeCell(row), noteCell(row)};
}

report::TableText AccountWatchlistRow::table(const std::vector<analytics::WatchlistRow>& rows) {
  report::TableText result{textHeadings(), {}};
  for (const analytics::WatchlistRow& row : rows) {
    result.rows.push_back(cellTexts(row));
  }
  return result;
}

void AccountWatchlistRow::paint(QPainter& painter, const QRect& rect,
                                const analytics::WatchlistRow& row) {
  const auto cells = tableColumns().cells(rect);
  const QStringList texts = cellTexts(row);
  // texts[0] and texts[1] (name and code) go together into the first cell, so from here on cell i
  // draws texts[i+1].
  CellPainter::stockCell(painter, cells[0], texts[0], texts[1]);
  CellPainter::text(painter, cells[1], texts[2], Palette::font(12), Palette::secondaryGrey());
  CellPainter::text(painter, cells[2], texts[3], Palette::boldFont(13), Palette::ink());
  CellPainter::text(painter, cells[3], texts[4], Palette::boldFont(13), changeColor(row));
  CellPainter::text(painter, cells[4], texts[5], Palette::font(12), Palette::secondaryGrey());
}

}  // namespace zorvane::manage
