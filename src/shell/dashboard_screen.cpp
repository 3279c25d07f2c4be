/*
 * Builds the window's widget tree around a controller it owns: a scroll area holding a frame of at
 * least the minimum width, with TopNav above a stack that shows either the page dashboard or a
 * load-error view. The controller's stateChanged drives _applyState (the header) and
 * snapshotChanged drives _applySnapshot (the body). The constructor also calls both once, so the
 * first paint shows the empty snapshot. Keyboard shortcuts and navigation callbacks lead into the
 * controller, guarded against open modal dialogs and a destroyed controller. renderFullPage grows
 * the widget to the page's full content height and paints it into an image.
 */
#include "shell/dashboard_screen.h"

#include "screens/desktop/exact_desktop_dashboard.h"
#include "screens/kit/load_error_view.h"
#include "screens/kit/notice_toast.h"
#include "screens/kit/palette.h"
#include "screens/kit/plain_tool_tip.h"
#include "screens/page/shortcut_keys.h"
#include "screens/pool/pool_search_field.h"
#include "screens/pool/shadow_pool_page.h"
#include "shell/header_status.h"
#include "shell/top_nav.h"

#include <QApplication>
#include <QPainter>
#include <QKeySequence>
#include <QLineEdit>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <functional>

namespace zorvane::shell {

using screens::Palette;

DashboardScreen::DashboardScreen(QWidget* parent) : DashboardScreen(DashboardController::Options{}, parent) {}

DashboardScreen::DashboardScreen(DashboardController::Options options, QWidget* parent)
    : QWidget(parent) {
  // The controller is parented to the screen and is deleted with it.
  controller_ = new DashboardController(std::move(options), this);
  controller_->setDialogParent(this);
  _buildFrame();
  // The notice is created after the frame, so as a later sibling it stacks above the frame.
  notice_ = new screens::NoticeToast(this);

  connect(controller_, &DashboardController::stateChanged, this, &DashboardScreen::_applyState);
  connect(controller_, &DashboardController::snapshotChanged, this, &DashboardScreen::_applySnapshot);
  connect(controller_, &DashboardController::pageChanged, this, [this] { body_->setPage(controller_->page()); });
  connect(controller_, &DashboardController::noticeRequested, this, &DashboardScreen::showNotice);
  // Applied once before any load, so the frame shows the empty snapshot until the first
  // completion.
  _applySnapshot();
  _applyState();

  _bindShortcuts();
}

void DashboardScreen::_bindShortcuts() {
  // Window-wide keys; none of them acts while a modal dialog (an editor, a confirmation, the
  // disclaimer) is open.
  const auto bind = [this](const QKeySequence& keys, std::function<void()> action) {
    // WindowShortcut lets the keys act anywhere in the window, not only in the focused widget.
    auto* shortcut = new QShortcut(keys, this);
    shortcut->setContext(Qt::WindowShortcut);
    // The controller is the connection's context, so the connection goes away with the controller.
    // The modal check runs at key time, not at bind time.
    connect(shortcut, &QShortcut::activated, controller_, [action = std::move(action)] {
      if (QApplication::activeModalWidget() == nullptr) {
        action();
      }
    });
  };
  for (const QKeySequence& keys : screens::ShortcutKeys::reload()) {
    bind(keys, [this] {
      // A reload key pressed while a load is running is dropped instead of starting another load.
      if (!controller_->loading()) {
        controller_->_reload(true);
      }
    });
  }
  // The header's button does the same and is ignored while a run is active.
  bind(screens::ShortcutKeys::systemRefresh(), [this] { controller_->_runSystemRefresh(); });
  for (screens::AppPage page : screens::kAppPages) {
    bind(screens::ShortcutKeys::page(page), [this, page] { controller_->selectPage(page); });
  }
  bind(screens::ShortcutKeys::search(), [this] { focusPoolSearch(); });
  bind(screens::ShortcutKeys::quit(), [this] { window()->close(); });
}

void DashboardScreen::focusPoolSearch() {
  controller_->selectPage(screens::AppPage::shadow);
  // The cast yields null when the shadow page is not a ShadowPoolPage; isVisible is false while
  // the error view covers the pages.
  auto* page = dynamic_cast<screens::ShadowPoolPage*>(body_->pageWidget(screens::AppPage::shadow));
  if (page == nullptr || !page->isVisible()) {
    return;  // the load-error view is shown instead of the pages
  }
  QLineEdit* edit = page->searchField()->lineEdit();
  edit->setFocus(Qt::ShortcutFocusReason);
  edit->selectAll();
  // The page keeps its scroll position: bring the filter bar back into view.
  for (QWidget* parent = page->parentWidget(); parent != nullptr; parent = parent->parentWidget()) {
    if (auto* scroll = qobject_cast<QScrollArea*>(parent)) {
      scroll->ensureWidgetVisible(page->searchField(), 0, 0);
      break;
    }
  }
}

void DashboardScreen::_buildFrame() {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  frameScroll_ = new QScrollArea;
  frameScroll_->setFrameShape(QFrame::NoFrame);
  frameScroll_->setWidgetResizable(true);
  frameScroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  frameScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  outer->addWidget(frameScroll_);

  frame_ = new QWidget;
  frame_->setObjectName(QStringLiteral("zorvaneFrame"));
  // The selector names the object, so the background does not cascade into the child widgets.
  frame_->setStyleSheet(QStringLiteral("#zorvaneFrame { background: %1; }").arg(Palette::css(Palette::pageBackground())));
  frame_->setMinimumWidth(kMinimumFrameWidth);
  auto* column = new QVBoxLayout(frame_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  // The nav keeps these callbacks, and each checks the QPointer first so a call after the
  // controller is gone does nothing.
  QPointer<DashboardController> controller(controller_);
  TopNav::Callbacks callbacks;
  callbacks.reload = [controller] { if (controller) controller->_reload(true); };
  callbacks.setAutoRefreshMode = [controller](AutoRefreshMode mode) {
    if (controller) controller->_setAutoRefreshMode(mode);
  };
  callbacks.runSystemRefresh = [controller] { if (controller) controller->_runSystemRefresh(); };
  callbacks.openReportsFolder = [controller](const snapshot::DashboardSnapshot& snapshot) {
    if (controller) controller->_openReportsFolder(snapshot);
  };
  callbacks.selectPage = [controller](screens::AppPage page) { if (controller) controller->selectPage(page); };
  nav_ = new TopNav(std::move(callbacks));
  column->addWidget(nav_);

  bodyStack_ = new QStackedWidget;
  body_ = new screens::ExactDesktopDashboard(controller_->pageActions());
  bodyStack_->addWidget(body_);
  // Stretch 1 gives the body all the height the navigation leaves.
  column->addWidget(bodyStack_, 1);
  frameScroll_->setWidget(frame_);
}

void DashboardScreen::start() {
  controller_->start();
}

void DashboardScreen::_applyState() {
  nav_->setState(controller_->snapshot(), controller_->page(), controller_->loading(),
                 controller_->autoRefreshMode(), controller_->systemRefreshRunning(),
                 controller_->statusMessage());
  // A failure's system text behind the short status text.
  nav_->headerStatus()->setToolTip(screens::plainToolTip(controller_->statusDetail()));
}

void DashboardScreen::_applySnapshot() {
  const auto& error = controller_->loadError();
  if (error) {
    // A new error view is built on every failed completion, so it always shows the latest error
    // text.
    auto* view = new screens::LoadErrorView(*error, [controller = QPointer<DashboardController>(controller_)] {
      if (controller) controller->_reload(true);
    });
    if (const QString file = controller_->loadErrorFile(); !file.isEmpty()) {
      // Restore is offered only when the failure names a damaged file; the error text goes along
      // as the reason.
      view->setRestoreAction([controller = QPointer<DashboardController>(controller_), file, reason = *error] {
        if (controller) controller->restoreFromBackup(file, reason);
      });
    }
    if (error_ != nullptr) {
      bodyStack_->removeWidget(error_);
      // deleteLater, since the old view may still be handling the click that triggered this
      // reload.
      error_->deleteLater();
    }
    error_ = view;
    bodyStack_->addWidget(error_);
    bodyStack_->setCurrentWidget(error_);
  } else {
    if (error_ != nullptr) {
      bodyStack_->removeWidget(error_);
      error_->deleteLater();
      error_ = nullptr;
    }
    body_->setSnapshot(controller_->snapshot());
    bodyStack_->setCurrentWidget(body_);
  }
  // The header is refreshed after the body, so both show the same snapshot.
  _applyState();
}

void DashboardScreen::showNotice(const QString& text, int durationMs, const QString& detail) {
  notice_->showNotice(text, durationMs, detail);
}

QImage DashboardScreen::renderFullPage(int width) {
  // For example, a width of 1000 becomes 1280. The first 900-tall resize and processEvents lay the
  // page out so fullContentHeight is valid. The body then gets the larger of 900 minus the nav
  // height and the content height. An error view keeps 900 in total.
  width = std::max(width, kMinimumFrameWidth);
  resize(width, 900);
  QApplication::processEvents();
  int bodyHeight = 900 - TopNav::kHeight;
  if (error_ == nullptr) {
    bodyHeight = std::max(bodyHeight, body_->fullContentHeight());
  }
  resize(width, TopNav::kHeight + bodyHeight);
  QApplication::processEvents();
  // The image is painted at twice the widget's size with a device pixel ratio of 2: a 1280×2000
  // widget gives a 2560×4000 image.
  QImage image(size() * 2, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(2.0);
  image.fill(Palette::pageBackground());
  render(&image);
  return image;
}

}  // namespace zorvane::shell
