#pragma once

// The main window: title "Zorvane", the dashboard screen as its content, a minimum size at which
// nothing is cut (kMinimumWindowSize), and its placement (size, position, maximized) remembered
// in the user's settings: restored on start fitted into a screen, saved when the window closes.
// SIGINT, SIGTERM and SIGHUP close it as the user would. Header-only (no signals of its own) so
// the program and its tests share it.

#include "host/window_frame.h"
#include "host/window_placement.h"
#include "host/window_settings.h"
#include "shell/dashboard_screen.h"
#include "shell/quit_signals.h"
#include "shell/zorvane_app.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QSettings>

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
  }

  // Applies the placement saved in `settings` (or the initial frame when there is none) for
  // the given screen areas, primary first, and saves the placement there when the window closes.
  // Call before show().
  void restorePlacement(QSettings* settings, const std::vector<QRect>& screenAreas) {
    settings_ = settings;
    _apply(fittedWindowPlacement(readWindowPlacement(*settings), screenAreas));
  }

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
  void closeEvent(QCloseEvent* event) override {
    if (settings_) {
      writeWindowPlacement(*settings_, placement());
    }
    QMainWindow::closeEvent(event);
  }

 private:
  void _apply(const WindowPlacement& placement) {
    setGeometry(placement.geometry);
    Qt::WindowStates state = windowState();
    state.setFlag(Qt::WindowMaximized, placement.maximized);
    setWindowState(state);
  }

  shell::DashboardScreen* screen_;
  QPointer<QSettings> settings_;
};

}  // namespace zorvane::host
