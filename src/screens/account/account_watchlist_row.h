#pragma once

// One entry of the current account's watchlist on the account page (44 high, a separator above):
// the stock cell, the pool rank (or "未入影子池"), the price, the change in its sign colour and
// the note, in the relative widths 22 : 12 : 12 : 12 : 30, under the headings 股票, 影子排名,
// 最新价, 涨跌幅 and 备注. The row reacts to no clicks.

#include "analytics/watchlist_row.h"
#include "screens/table/table_declaration.h"
#include "screens/table/table_text.h"

#include <QStringList>

#include <QColor>
#include <QString>

class QPainter;

namespace zorvane::screens {

class AccountWatchlistRow {
 public:
  static const screens::table::TableDeclaration<analytics::WatchlistRow>& table();
  static const screens::table::TableColumns& tableColumns() { return table().layout(); }
  // The heading line and the cells of `rows`.
  static screens::table::TableText tableText(const std::vector<analytics::WatchlistRow>& rows) {
    return table().text(rows);
  }
  // The active account's watchlist rows as on the account page.
  static screens::table::TableText tableText(const snapshot::DashboardSnapshot& snapshot);
  static void paint(QPainter& painter, const QRect& rect, const analytics::WatchlistRow& row);

  // `rankText` when the stock is in today's pool, else "未入影子池".
  static QString rankCell(const analytics::WatchlistRow& row);
  // Two decimals, "-" for a price of 0.
  static QString priceCell(const analytics::WatchlistRow& row);
  // The signed percent when in the pool, else "-".
  static QString changeCell(const analytics::WatchlistRow& row);
  // The sign colour of the change (red at 0 and above, also for the "-").
  static QColor changeColor(const analytics::WatchlistRow& row);
  // The note, or "-" when it is empty.
  static QString noteCell(const analytics::WatchlistRow& row);

  static constexpr int kHeight = 44;
};

}  // namespace zorvane::screens
