#pragma once

// The main window: title "Zorvane", the dashboard screen as its content, a minimum size at which
// nothing is cut (kMinimumWindowSize), and its placement (size, position, maximized) remembered
// in the user's settings: restored on start fitted into a screen, placed again by the window
// manager's frame once that is known, saved when the window closes.
// SIGINT, SIGTERM and SIGHUP close it as the user would. Header-only (no signals of its own) so
// the program and its tests share it.

#include "host/window_frame.h"
#include "host/window_placement.h"
#include "host/window_settings.h"
#include "shell/dashboard_screen.h"
#include "shell/quit_signals.h"
#include "shell/zorvane_app.h"

#include <QApplication>
#include <QBasicTimer>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QShowEvent>
#include <QTimerEvent>
#include <QWindow>

#include <optional>
#include <vector>

namespace zorvane::host {

class MainWindow : public QMainWindow {
 public:
  explicit MainWindow(QWidget* parent = nullptr) : QMainWindow(parent) {
    screen_ = new shell::DashboardScreen;
    setCentralWidget(screen_);
  }

  shell::DashboardScreen* dashboard() const { return screen_; }

  // Size limit, title and initial frame for `screen` (null: no screen).
  void configure(QScreen* screen) {
    setMinimumSize(kMinimumWindowSize);
    setWindowTitle(shell::ZorvaneApp::title());
    const std::optional<QRect> area =
        screen != nullptr ? std::optional<QRect>(screen->availableGeometry()) : std::nullopt;
    _apply(initialWindowPlacement(area));
    areas_ = area ? std::vector<QRect>{*area} : std::vector<QRect>{};
    centred_ = true;
  }

  // Applies the placement saved in `settings` (or the initial frame when there is none) for
  // the given screen areas, primary first, and saves the placement there when the window closes.
  // Call before show().
  void restorePlacement(QSettings* settings, const std::vector<QRect>& screenAreas) {
    settings_ = settings;
    const std::optional<WindowPlacement> saved = readWindowPlacement(*settings);
    _apply(fittedWindowPlacement(saved, screenAreas));
    areas_ = screenAreas;
    centred_ = !saved.has_value();
  }

  // Places the window again by its frame (`frame`: the window manager's margins around the
  // content) inside `available`: the frame's title bar and borders all on screen, or maximized
  // when the frame cannot fit. A first start is centred, a remembered position kept where it fits.
  void fitToFrame(const QRect& available, const QMargins& frame) {
    frameFitted_ = true;
    if (isMaximized() || isFullScreen()) {
      return;
    }
    const std::optional<QRect> fitted = frameFittedGeometry(
        available, frame, geometry().size(),
        centred_ ? std::nullopt : std::optional<QPoint>(geometry().topLeft()));
    if (!fitted) {
      setWindowState(windowState() | Qt::WindowMaximized);
    } else if (*fitted != geometry()) {
      setGeometry(*fitted);
    }
  }
  bool frameFitted() const { return frameFitted_; }

  // From now on SIGINT (Ctrl+C in the terminal), SIGTERM (`kill`) and SIGHUP (the terminal
  // went away) end the program in order, as closing the window does: the placement is saved,
  // a running pipeline is stopped and the stop noted (at QCoreApplication::aboutToQuit).
  void closeOnQuitSignals() {
    auto* quitSignals = new shell::QuitSignals(this);
    connect(quitSignals, &shell::QuitSignals::received, this, [this] {
      close();
      // Also when another window stays open (a dialog running its own loop ends with it).
      QCoreApplication::quit();
    });
  }

  // The placement to remember: the normal geometry, also while maximized.
  WindowPlacement placement() const {
    const QRect normal = normalGeometry();
    return {normal.isValid() ? normal : geometry(), isMaximized()};
  }

  // The available areas of the screens, the primary screen first.
  static std::vector<QRect> screenAreas() {
    std::vector<QRect> areas;
    if (QScreen* primary = QGuiApplication::primaryScreen()) {
      areas.push_back(primary->availableGeometry());
    }
    for (QScreen* screen : QGuiApplication::screens()) {
      if (screen != QGuiApplication::primaryScreen()) {
        areas.push_back(screen->availableGeometry());
      }
    }
    return areas;
  }

 protected:
  // The window manager adds its frame after the window is shown, and says how large it is a
  // little later (on X11 a property of the frame): the window is placed by it once it is known.
  bool event(QEvent* event) override {
    switch (event->type()) {
      case QEvent::Show:
        if (!frameFitted_ && !frameWait_.isActive()) {
          frameChecks_ = 0;
          frameWait_.start(kFrameCheckMs, this);
        }
        _fitOnceFramed();
        break;
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::WindowActivate:
        _fitOnceFramed();
        break;
      case QEvent::Timer:
        if (static_cast<QTimerEvent*>(event)->timerId() == frameWait_.timerId()) {
          // Without a window manager (or one that adds no frame) there is never a frame to fit.
          if (_fitOnceFramed() || ++frameChecks_ >= kFrameChecks) {
            frameWait_.stop();
          }
          return true;
        }
        break;
      default:
        break;
    }
    return QMainWindow::event(event);
  }

  void closeEvent(QCloseEvent* event) override {
    if (settings_) {
      writeWindowPlacement(*settings_, placement());
    }
    QMainWindow::closeEvent(event);
  }

 private:
  // How often and how long after showing the window its frame is looked for.
  static constexpr int kFrameCheckMs = 50;
  static constexpr int kFrameChecks = 60;

  // Fits the window to its frame the first time the frame is known; true once done.
  bool _fitOnceFramed() {
    if (frameFitted_) {
      return true;
    }
    const QWindow* handle = windowHandle();
    if (handle == nullptr || !isVisible() || handle->frameMargins().isNull()) {
      return false;
    }
    // The area the placement was fitted to: of the screens it was given, the one the window
    // overlaps most; else the window's own screen.
    std::optional<QRect> area;
    long long most = -1;
    for (const QRect& candidate : areas_) {
      const QRect overlap = candidate.intersected(geometry());
      const long long size = overlap.isValid() ? 1LL * overlap.width() * overlap.height() : 0;
      if (candidate.isValid() && size > most) {
        most = size;
        area = candidate;
      }
    }
    if (!area) {
      const QScreen* on = handle->screen() != nullptr ? handle->screen() : QGuiApplication::primaryScreen();
      if (on == nullptr) {
        return false;
      }
      area = on->availableGeometry();
    }
    fitToFrame(*area, handle->frameMargins());
    return true;
  }

  void _apply(const WindowPlacement& placement) {
    setGeometry(placement.geometry);
    Qt::WindowStates state = windowState();
    state.setFlag(Qt::WindowMaximized, placement.maximized);
    setWindowState(state);
  }

  shell::DashboardScreen* screen_;
  QPointer<QSettings> settings_;
  // The screens' available areas the placement was fitted to (empty: not known).
  std::vector<QRect> areas_;
  // Whether the placement is the first start's, centred in the screen (not a remembered one).
  bool centred_ = true;
  bool frameFitted_ = false;
  QBasicTimer frameWait_;
  int frameChecks_ = 0;
};

}  // namespace zorvane::host
