#pragma once

// The window body under the top navigation: the left rail beside the page area. The page area
// shows the disclaimer notice above the selected page; each page keeps its own scroll position
// and its own state (filters, selections) across reloads.

#include "screens/page/app_page.h"
#include "screens/page/page_actions.h"
#include "snapshot/dashboard_snapshot.h"

#include <QWidget>

#include <functional>
#include <map>
#include <memory>

class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace zorvane::screens {
class DisclaimerNoticeBanner;
}

namespace zorvane::screens {

class LeftRail;

class ExactDesktopDashboard : public QWidget {
  Q_OBJECT

 public:
  explicit ExactDesktopDashboard(const screens::PageActions& actions, QWidget* parent = nullptr);

  void setSnapshot(std::shared_ptr<const snapshot::DashboardSnapshot> snapshot);
  void setPage(screens::AppPage page);
  screens::AppPage page() const { return page_; }

  LeftRail* leftRail() const { return rail_; }
  // The page widget of `page` once it has been shown (null before).
  QWidget* pageWidget(screens::AppPage page) const;
  screens::DisclaimerNoticeBanner* banner() const;
  // The height the body needs to show the rail and the selected page uncut.
  int fullContentHeight() const;

 private:
  struct PageSlot {
    QScrollArea* scroll = nullptr;
    QVBoxLayout* column = nullptr;
    screens::DisclaimerNoticeBanner* banner = nullptr;
    QWidget* page = nullptr;
    std::function<void(std::shared_ptr<const snapshot::DashboardSnapshot>)> setSnapshot;
    // The snapshot generation the slot last rendered (0: none yet).
    unsigned long long shownGeneration = 0;
  };

  PageSlot& _slot(screens::AppPage page);
  void _refresh(PageSlot& slot);

  screens::PageActions actions_;
  std::shared_ptr<const snapshot::DashboardSnapshot> snapshot_;
  unsigned long long generation_ = 1;
  screens::AppPage page_ = screens::AppPage::dashboard;
  LeftRail* rail_;
  QStackedWidget* stack_;
  std::map<screens::AppPage, PageSlot> slots_;
};

}  // namespace zorvane::screens
