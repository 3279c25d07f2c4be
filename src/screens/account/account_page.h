#pragma once

// The account page: the local accounts with the current one marked, "新增账号", editing and
// "设为当前" for each, and below them the current account's watchlist with today's shadow data.
// It keeps no state: every change goes through the screen controller's callbacks, whose reload
// brings the next snapshot.

#include "analytics/watchlist_row.h"
#include "screens/page/page_actions.h"
#include "screens/table/table_sort.h"
#include "snapshot/dashboard_snapshot.h"

#include <QWidget>

#include <memory>
#include <vector>

class QPushButton;
class QVBoxLayout;

namespace zorvane::screens {
class ElidedLabel;
namespace table {
class PaintedRowList;
class TableHeader;
}  // namespace table
}  // namespace zorvane::screens

namespace zorvane::screens {

class AccountRowTile;

class AccountPage : public QWidget {
  Q_OBJECT

 public:
  explicit AccountPage(const screens::PageActions& actions, QWidget* parent = nullptr);

  void setSnapshot(std::shared_ptr<const snapshot::DashboardSnapshot> snapshot);

  // Active account name + " · " + row count + " 只".
  static QString watchlistCaption(const snapshot::DashboardSnapshot& snapshot, std::size_t rowCount);

  QPushButton* addButton() const { return add_; }
  std::vector<AccountRowTile*> accountRows() const;
  QString watchlistCaptionText() const;
  // The watchlist rows in the shown order.
  const std::vector<analytics::WatchlistRow>& watchlistRows() const { return watchRows_; }
  screens::table::PaintedRowList* watchlist() const { return watchlist_; }
  // The watchlist's heading sort; it lives as long as the page, across reloads.
  void setWatchlistSort(const screens::table::TableSort& sort);

  static constexpr int kAccountPanelHeight = 382;
  static constexpr int kWatchlistPanelHeight = 320;
  static constexpr int kSpacing = 14;

 private:
  screens::PageActions actions_;
  QPushButton* add_;
  QVBoxLayout* accountColumn_;
  screens::ElidedLabel* watchCaption_;
  screens::table::TableHeader* watchHeader_;
  screens::table::PaintedRowList* watchlist_;
  std::vector<analytics::WatchlistRow> ownWatchRows_;
  std::vector<analytics::WatchlistRow> watchRows_;
  screens::table::TableSort watchSort_;
};

}  // namespace zorvane::screens
