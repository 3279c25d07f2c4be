// The Zorvane program: creates the application and the main window, restores the window's
// remembered placement, then runs the event loop. Closing the window (or Ctrl+Q, or SIGINT,
// SIGTERM, SIGHUP) saves the placement and ends the program.

#include "host/main_window.h"
#include "host/window_settings.h"
#include "integrations/child_subreaper.h"
#include "integrations/session_bus.h"
#include "shell/dashboard_screen.h"
#include "shell/zorvane_app.h"

#include <QApplication>
#include <QGuiApplication>

int main(int argc, char** argv) {
  // Before the application object: its D-Bus users would otherwise start a bus daemon.
  zorvane::integrations::SessionBus::turnOffWhenMissing();
  // Programs the pipeline leaves behind as orphans become this program's children, so they end
  // with the run instead of going on under init.
  zorvane::integrations::ChildSubreaper::enable();
  QApplication app(argc, argv);
  zorvane::shell::ZorvaneApp::configure(app);
  QApplication::setQuitOnLastWindowClosed(true);

  zorvane::host::MainWindow window;
  window.configure(QGuiApplication::primaryScreen());
  window.restorePlacement(zorvane::host::openWindowSettings(&window), zorvane::host::MainWindow::screenAreas());
  window.closeOnQuitSignals();
  window.show();
  window.dashboard()->start();
  return QApplication::exec();
}
