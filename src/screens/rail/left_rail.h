#pragma once

// The left rail, the same on every page: the active account's watchlist, the first positions and
// the current alerts, with the buttons and menus that add, edit and delete watchlist entries
// and positions (through the controller's actions). An alert shows its whole text as tooltip and
// has the alert table's menu. Rebuilt from every new snapshot.

#include "analytics/alert_row.h"
#include "screens/page/page_actions.h"
#include "snapshot/dashboard_snapshot.h"

#include <QWidget>

#include <memory>
#include <optional>

class QMenu;
class QScrollArea;
class QVBoxLayout;

namespace zorvane::screens {

class IconButton;

class LeftRail : public QWidget {
  Q_OBJECT

 public:
  explicit LeftRail(const screens::PageActions& actions, QWidget* parent = nullptr);

  void setSnapshot(std::shared_ptr<const snapshot::DashboardSnapshot> snapshot);

  // The whole text of an alert, its tooltip in the rail: "title · time", then the detail.
  static QString alertToolTip(const analytics::AlertRow& alert);
  // The alert table's menu, as on the alerts page; `row` is the alert under the pointer.
  QMenu* openAlertMenu(const QPoint& globalPos, std::optional<int> row);
  // The menu of a watchlist or position row (a right-click opens it): "添加提醒…" for the stock
  // `code`, named `name`, quoted at `price` (0 for none).
  QMenu* openStockMenu(const QPoint& globalPos, const QString& code, const QString& name, double price);

  // The column's natural height (all sections), for rendering the rail uncut.
  int contentHeight() const;
  QWidget* content() const { return content_; }
  IconButton* addWatchlistButton() const { return addWatch_; }
  IconButton* addHoldingButton() const { return addHolding_; }

  static constexpr int kWidth = 262;
  // Positions shown in the rail; the rest are on the alerts page.
  static constexpr int kHoldingLimit = 3;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  screens::PageActions actions_;
  std::shared_ptr<const snapshot::DashboardSnapshot> snapshot_;
  QScrollArea* scroll_;
  QWidget* content_ = nullptr;
  IconButton* addWatch_ = nullptr;
  IconButton* addHolding_ = nullptr;
};

}  // namespace zorvane::screens
