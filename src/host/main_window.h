#pragma once

// The main window: title "Zorvane", the dashboard screen as its content, its initial frame
// centred on the primary screen and a minimum size of 1180 x 760. Header-only (no signals of
// its own) so the program and its tests share it.

#include "host/window_frame.h"
#include "shell/dashboard_screen.h"
#include "shell/zorvane_app.h"

#include <QMainWindow>
#include <QScreen>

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
    const QRect frame = initialWindowFrame(area);
    resize(frame.size());
    move(frame.topLeft());
  }

 private:
  shell::DashboardScreen* screen_;
};

}  // namespace zorvane::host
