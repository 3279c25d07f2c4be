/*
 * Declares the five watchlist columns once, as a TableDeclaration over WatchlistRow. The cell
 * helpers give the texts of those columns. Painting, the column layout behind the header and the
 * copied text all come from this one declaration, so changing a column here changes all three
 * together.
 */
#include "screens/account/account_watchlist_row.h"

#include "screens/kit/cell_painter.h"
#include "screens/kit/palette.h"
#include "screens/page/qt_text.h"
#include "store/text_formats.h"

#include <QPainter>

namespace zorvane::screens {

using screens::CellPainter;
using screens::Palette;

QString AccountWatchlistRow::rankCell(const analytics::WatchlistRow& row) {
  // rankText is used only for a stock in today's pool.
  return row.inShadowPool ? toQString(row.rankText()) : QStringLiteral("未入影子池");
}

QString AccountWatchlistRow::priceCell(const analytics::WatchlistRow& row) {
  return toQString(store::formatNumber(row.price, 2));
}

QString AccountWatchlistRow::changeCell(const analytics::WatchlistRow& row) {
  // Outside the pool the change shows "-".
  return row.inShadowPool ? toQString(store::formatSignedPercent(row.pctChange))
                          : QStringLiteral("-");
}

QColor AccountWatchlistRow::changeColor(const analytics::WatchlistRow& row) {
  // The colour comes from pctChange even when the cell shows "-".
  return Palette::signColor(row.pctChange);
}

QString AccountWatchlistRow::noteCell(const analytics::WatchlistRow& row) {
  return row.item.note.empty() ? QStringLiteral("-") : toQString(row.item.note);
}

namespace {

using Row = analytics::WatchlistRow;
using screens::table::CellWeight;
using screens::table::SortFirst;
using screens::table::TableCell;

}  // namespace

// Built once on first use and shared by every call.
const screens::table::TableDeclaration<Row>& AccountWatchlistRow::table() {
  static const screens::table::TableDeclaration<Row> declaration(
      QStringLiteral("当前账号自选股"),
      {
          {.heading = QStringLiteral("股票"),
           .width = 22,
           .cell = [](const Row& r) { return TableCell::plain(toQString(r.name)); },
           .code = [](const Row& r) { return TableCell::code(toQString(r.code)); },
           .sort = SortFirst::Ascending},
          {.heading = QStringLiteral("影子排名"),
           .width = 12,
           .cell = [](const Row& r) { return TableCell::plain(rankCell(r)); },
           .look = {12, CellWeight::Regular, Palette::secondaryGrey()},
           .sort = SortFirst::Ascending,
           .key =
               [](const Row& r) {
                 // The text is the rank cell; the sort number is the shadow rank when one is set,
                 // and a row without a rank carries no number.
                 return TableCell::integer(rankCell(r), r.shadowRank ? std::optional<double>(*r.shadowRank)
                                                                     : std::nullopt);
               }},
          {.heading = QStringLiteral("最新价"),
           .width = 12,
           .cell =
               [](const Row& r) { return TableCell::figure(priceCell(r), r.price, 2); },
           .look = {13, CellWeight::Bold},
           .sort = SortFirst::Descending},
          {.heading = QStringLiteral("涨跌幅"),
           .width = 12,
           .cell =
               [](const Row& r) {
                 // Outside the pool the cell has no number, so it does not sort by a value, though
                 // its colour is still passed.
                 return TableCell::percent(
                     changeCell(r), r.inShadowPool ? std::optional<double>(r.pctChange) : std::nullopt,
                     changeColor(r));
               },
           .look = {13, CellWeight::Bold},
           .sort = SortFirst::Descending},
          {.heading = QStringLiteral("备注"),
           .width = 30,
           .cell = [](const Row& r) { return TableCell::plain(noteCell(r)); },
           .look = {12, CellWeight::Regular, Palette::secondaryGrey()},
           .sort = SortFirst::Ascending},
      });
  return declaration;
}

void AccountWatchlistRow::paint(QPainter& painter, const QRect& rect, const Row& row) {
  // Painting goes through the declaration, so the painted cells match the copied ones.
  table().paint(painter, rect, row);
}

screens::table::TableText AccountWatchlistRow::tableText(const snapshot::DashboardSnapshot& snapshot) {
  // The rows come straight from analytics in their own order, not in any sort the page shows.
  return tableText(analytics::watchlistRows(snapshot));
}

}  // namespace zorvane::screens
