// The Zorvane program: creates the application and the main window, then runs the event loop.
// The window closes the program when it is closed.

#include "host/main_window.h"
#include "shell/dashboard_screen.h"
#include "shell/zorvane_app.h"

#include <QApplication>
#include <QGuiApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  zorvane::shell::ZorvaneApp::configure(app);
  QApplication::setQuitOnLastWindowClosed(true);

  zorvane::host::MainWindow window;
  window.configure(QGuiApplication::primaryScreen());
  window.show();
  window.dashboard()->start();
  return QApplication::exec();
}
