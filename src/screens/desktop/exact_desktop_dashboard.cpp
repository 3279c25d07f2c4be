/*
 * Builds the window body: a LeftRail beside a QStackedWidget that holds one scrollable slot per
 * page, each created the first time its page is selected. Each snapshot bumps generation_ but is
 * rendered only into the page on screen. A page selected later is brought up to date in _refresh,
 * which compares the slot's shownGeneration with generation_. _refresh also replaces the
 * disclaimer banner at the top of the page column, because the banner is built from the snapshot's
 * settings. Slots stay in slots_, so each page keeps its widgets and its scroll position across
 * page switches.
 */
#include "screens/desktop/exact_desktop_dashboard.h"

#include "screens/account/account_page.h"
#include "screens/alerts/alerts_page.h"
#include "screens/dashboard/dashboard_page.h"
#include "screens/disclaimer/disclaimer_notice_banner.h"
#include "screens/history/history_page.h"
#include "screens/kit/palette.h"
#include "screens/pool/shadow_pool_page.h"
#include "screens/rail/left_rail.h"
#include "screens/settings/settings_page.h"
#include "screens/status/system_status_page.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace zorvane::screens {

namespace {

using SnapshotSetter = std::function<void(std::shared_ptr<const snapshot::DashboardSnapshot>)>;

// Builds a page and a setter that forwards snapshots to that page's setSnapshot, so that pages of
// different types sit behind one std::function.
template <typename Page>
std::pair<QWidget*, SnapshotSetter> _makePage(const screens::PageActions& actions) {
  auto* page = new Page(actions);
  return {page, [page](std::shared_ptr<const snapshot::DashboardSnapshot> snapshot) {
            page->setSnapshot(std::move(snapshot));
          }};
}

std::pair<QWidget*, SnapshotSetter> _buildPage(screens::AppPage page, const screens::PageActions& actions) {
  using screens::AppPage;
  switch (page) {
    case AppPage::dashboard:
      return _makePage<DashboardPage>(actions);
    case AppPage::shadow:
      return _makePage<ShadowPoolPage>(actions);
    case AppPage::alerts:
      return _makePage<AlertsPage>(actions);
    case AppPage::history:
      return _makePage<HistoryPage>(actions);
    case AppPage::status:
      return _makePage<screens::SystemStatusPage>(actions);
    case AppPage::account:
      return _makePage<screens::AccountPage>(actions);
    // Only these four actions are copied into an otherwise default-constructed PageActions.
    case AppPage::settings: {
      // The settings page gets no data-changing action of the frame.
      screens::PageActions none;
      none.showNotice = actions.showNotice;
      none.showNoticeFor = actions.showNoticeFor;
      none.quietReload = actions.quietReload;
      none.selectPage = actions.selectPage;
      return _makePage<screens::SettingsPage>(none);
    }
  }
  // Reached only for a value outside the listed pages, which then gets a dashboard page.
  return _makePage<DashboardPage>(actions);
}

}  // namespace

ExactDesktopDashboard::ExactDesktopDashboard(const screens::PageActions& actions, QWidget* parent)
    : QWidget(parent), actions_(actions) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  rail_ = new LeftRail(actions_);
  stack_ = new QStackedWidget;
  stack_->setObjectName(QStringLiteral("pageArea"));
  stack_->setStyleSheet(QStringLiteral("#pageArea { background: %1; }").arg(Palette::css(Palette::pageBackground())));
  row->addWidget(rail_);
  row->addWidget(stack_, 1);
  // An empty snapshot lets the first page render before any data arrives.
  snapshot_ = std::make_shared<const snapshot::DashboardSnapshot>(snapshot::DashboardSnapshot::empty());
  // setPage creates the dashboard slot and renders it, since generation_ starts at 1 and a new
  // slot's shownGeneration is 0.
  setPage(screens::AppPage::dashboard);
}

ExactDesktopDashboard::PageSlot& ExactDesktopDashboard::_slot(screens::AppPage page) {
  // Slots are built lazily and then reused, so each page is constructed at most once.
  auto found = slots_.find(page);
  if (found != slots_.end()) {
    return found->second;
  }
  PageSlot slot;
  auto* container = new QWidget;
  container->setObjectName(QStringLiteral("pageContainer"));
  container->setStyleSheet(QStringLiteral("#pageContainer { background: %1; }").arg(Palette::css(Palette::pageBackground())));
  slot.column = new QVBoxLayout(container);
  slot.column->setContentsMargins(18, 16, 18, 20);
  slot.column->setSpacing(14);
  auto [widget, setter] = _buildPage(page, actions_);
  slot.page = widget;
  slot.setSnapshot = std::move(setter);
  // A page that grows (its lists take the height there is) fills the area; others sit at the top.
  const bool fills = (slot.page->sizePolicy().verticalPolicy() & QSizePolicy::ExpandFlag) != 0;
  slot.column->addWidget(slot.page, fills ? 1 : 0);
  if (!fills) {
    slot.column->addStretch(1);
  }
  slot.scroll = new QScrollArea;
  slot.scroll->setFrameShape(QFrame::NoFrame);
  slot.scroll->setWidgetResizable(true);
  slot.scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  slot.scroll->setWidget(container);
  stack_->addWidget(slot.scroll);
  // std::map keeps references to its elements valid across inserts, so the returned reference
  // stays usable while other slots are added.
  return slots_.emplace(page, std::move(slot)).first->second;
}

void ExactDesktopDashboard::_refresh(PageSlot& slot) {
  // A page already rendered for this generation is not rebuilt, so switching back and forth
  // between pages does not re-render them.
  if (slot.shownGeneration == generation_) {
    return;
  }
  slot.shownGeneration = generation_;
  // A fresh banner is built for each new generation. It replaces the old banner in place, or is
  // inserted at index 0 the first time, and the old one is deleted later, after the current call.
  auto* banner = new screens::DisclaimerNoticeBanner(snapshot_->settings);
  if (slot.banner != nullptr) {
    slot.column->replaceWidget(slot.banner, banner);
    slot.banner->deleteLater();
  } else {
    slot.column->insertWidget(0, banner);
  }
  slot.banner = banner;
  slot.setSnapshot(snapshot_);
}

void ExactDesktopDashboard::setSnapshot(std::shared_ptr<const snapshot::DashboardSnapshot> snapshot) {
  snapshot_ = std::move(snapshot);
  // Each increment marks every slot as stale.
  ++generation_;
  rail_->setSnapshot(snapshot_);
  // Only the visible page is updated now; the other pages catch up when setPage selects them.
  _refresh(_slot(page_));
}

void ExactDesktopDashboard::setPage(screens::AppPage page) {
  page_ = page;
  PageSlot& slot = _slot(page);
  _refresh(slot);
  stack_->setCurrentWidget(slot.scroll);
}

QWidget* ExactDesktopDashboard::pageWidget(screens::AppPage page) const {
  const auto found = slots_.find(page);
  // Returns null for a page never shown, because slots exist only once _slot has run for that
  // page.
  return found == slots_.end() ? nullptr : found->second.page;
}

screens::DisclaimerNoticeBanner* ExactDesktopDashboard::banner() const {
  const auto found = slots_.find(page_);
  return found == slots_.end() ? nullptr : found->second.banner;
}

int ExactDesktopDashboard::fullContentHeight() const {
  const auto found = slots_.find(page_);
  int pageHeight = 0;
  if (found != slots_.end()) {
    QWidget* container = found->second.scroll->widget();
    // adjustSize runs first so that sizeHint reflects the container's current content.
    container->adjustSize();
    pageHeight = container->sizeHint().height();
  }
  // The body needs the taller of the page content and the rail.
  return std::max(pageHeight, rail_->contentHeight());
}

}  // namespace zorvane::screens
