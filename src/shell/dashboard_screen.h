#pragma once

// The one screen of the window: the top navigation above either the page frame (left rail and
// page area) or, when the current load failed, the load-error view. The frame is laid out at
// least 1280 wide and scrolls horizontally in a narrower window. The screen owns its
// controller; everything it shows is rebuilt from the controller's state. Keys: F5 / Ctrl+R
// re-read, Ctrl+Shift+R full system refresh, Ctrl+1 ... Ctrl+7 pages, Ctrl+F the shadow pool's
// search, Ctrl+Q closes the window.

#include "shell/dashboard_controller.h"

#include <QImage>
#include <QWidget>

class QScrollArea;
class QStackedWidget;

namespace zorvane::screens {
class ExactDesktopDashboard;
class LoadErrorView;
class NoticeToast;
}  // namespace zorvane::screens

namespace zorvane::shell {

class TopNav;

class DashboardScreen : public QWidget {
  Q_OBJECT

 public:
  explicit DashboardScreen(QWidget* parent = nullptr);
  explicit DashboardScreen(DashboardController::Options options, QWidget* parent = nullptr);

  // Starts the first load.
  void start();

  DashboardController* controller() const { return controller_; }
  TopNav* topNav() const { return nav_; }
  screens::ExactDesktopDashboard* body() const { return body_; }
  // The error view while the current load has failed, else null.
  screens::LoadErrorView* loadErrorView() const { return error_; }
  screens::NoticeToast* notice() const { return notice_; }
  QWidget* frame() const { return frame_; }

  // Ctrl+F: shows the shadow pool page and puts the keyboard into its search field, its text
  // selected.
  void focusPoolSearch();

  // `durationMs` 0 keeps the notice's usual time; `detail` becomes the notice's tooltip.
  void showNotice(const QString& text, int durationMs = 0, const QString& detail = QString());

  // Draws the whole body for the selected page at `width` (at least the frame's minimum): the
  // top navigation and the full height of the rail and the page, not cut at the window.
  QImage renderFullPage(int width);

  static constexpr int kMinimumFrameWidth = 1280;

 private:
  void _buildFrame();
  void _bindShortcuts();
  void _applyState();
  void _applySnapshot();

  DashboardController* controller_;
  QScrollArea* frameScroll_;
  QWidget* frame_;
  TopNav* nav_;
  QStackedWidget* bodyStack_;
  screens::ExactDesktopDashboard* body_;
  screens::LoadErrorView* error_ = nullptr;
  screens::NoticeToast* notice_;
};

}  // namespace zorvane::shell
