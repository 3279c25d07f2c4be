#pragma once

// The left rail, the same on every page: the active account's watchlist, the first positions and
// the current alerts, with the buttons and menus that add, edit and delete watchlist entries
// and positions (through the controller's actions). Rebuilt from every new snapshot.

#include "screens/page/page_actions.h"
#include "snapshot/dashboard_snapshot.h"

#include <QWidget>

#include <memory>

class QScrollArea;
class QVBoxLayout;

namespace zorvane::screens {

class IconButton;

class LeftRail : public QWidget {
  Q_OBJECT

 public:
  explicit LeftRail(const screens::PageActions& actions, QWidget* parent = nullptr);

  void setSnapshot(std::shared_ptr<const snapshot::DashboardSnapshot> snapshot);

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
