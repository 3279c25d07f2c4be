#pragma once

// The bar across the top of the window: the mark and title, the seven page tabs, the header
// status, and the controls that act on the whole system (automatic refresh menu, full system
// refresh, reports folder, re-read). It is drawn from what the controller hands it.

#include "screens/page/app_page.h"
#include "shell/auto_refresh_mode.h"
#include "snapshot/dashboard_snapshot.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zorvane::shell {

class AutoRefreshMenuButton;
class HeaderStatus;
class NavItem;
class TopActionButton;

class TopNav : public QWidget {
  Q_OBJECT

 public:
  struct Callbacks {
    std::function<void()> reload;
    std::function<void(AutoRefreshMode)> setAutoRefreshMode;
    std::function<void()> runSystemRefresh;
    std::function<void(const snapshot::DashboardSnapshot&)> openReportsFolder;
    std::function<void(screens::AppPage)> selectPage;
  };

  explicit TopNav(Callbacks callbacks, QWidget* parent = nullptr);

  void setState(std::shared_ptr<const snapshot::DashboardSnapshot> snapshot, screens::AppPage page, bool loading,
                AutoRefreshMode mode, bool systemRefreshRunning,
                const std::optional<QString>& statusMessage);

  const std::vector<NavItem*>& navItems() const { return navItems_; }
  HeaderStatus* headerStatus() const { return status_; }
  AutoRefreshMenuButton* autoRefreshButton() const { return autoRefresh_; }
  TopActionButton* systemRefreshButton() const { return systemRefresh_; }
  TopActionButton* reportsFolderButton() const { return folder_; }
  TopActionButton* reloadButton() const { return reload_; }

  static constexpr int kHeight = 64;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Callbacks callbacks_;
  std::shared_ptr<const snapshot::DashboardSnapshot> snapshot_;
  std::vector<NavItem*> navItems_;
  HeaderStatus* status_;
  AutoRefreshMenuButton* autoRefresh_;
  TopActionButton* systemRefresh_;
  TopActionButton* folder_;
  TopActionButton* reload_;
};

}  // namespace zorvane::shell
