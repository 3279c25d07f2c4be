// A helper program for the quit tests: the window exactly as the zorvane program builds it,
// driven from a test through standard input, so the test can close the window in the middle of
// background work and watch whether the process ends.
//
//   zorvane_quit_probe refresh                  runs the full system refresh after the first load
//   zorvane_quit_probe update PORT FALLBACKPORT  runs "检查自动更新" from the settings page against
//                                               https://127.0.0.1:PORT (fallback at FALLBACKPORT)
//
// It prints "started" once the work runs; the line "close" on standard input closes the window,
// and SIGINT, SIGTERM or SIGHUP end it as they end the zorvane program.

#include "host/main_window.h"
#include "integrations/child_subreaper.h"
#include "integrations/update_endpoints.h"
#include "screens/settings/product_tools.h"
#include "screens/settings/settings_page.h"
#include "shell/dashboard_controller.h"
#include "shell/dashboard_screen.h"
#include "shell/zorvane_app.h"

#include <QApplication>
#include <QGuiApplication>
#include <QSocketNotifier>

#include <chrono>
#include <cstdio>
#include <unistd.h>

namespace {

using namespace zorvane;

integrations::UpdateEndpoints _loopbackEndpoints(int port, int fallbackPort) {
  integrations::UpdateEndpoints endpoints = integrations::UpdateEndpoints::builtIn();
  endpoints.serviceDomain = QStringLiteral("127.0.0.1");
  endpoints.servicePort = port;
  endpoints.fallbackBaseUrl = QStringLiteral("https://127.0.0.1:%1").arg(fallbackPort);
  // Far beyond what a test waits: a program that ends has aborted the check, not waited it out.
  endpoints.connectTimeout = std::chrono::minutes(10);
  endpoints.responseTimeout = std::chrono::minutes(10);
  endpoints.overallTimeout = std::chrono::minutes(10);
  return endpoints;
}

}  // namespace

int main(int argc, char** argv) {
  integrations::ChildSubreaper::enable();
  QApplication app(argc, argv);
  shell::ZorvaneApp::configure(app);
  QApplication::setQuitOnLastWindowClosed(true);

  host::MainWindow window;
  window.configure(QGuiApplication::primaryScreen());
  window.closeOnQuitSignals();
  window.show();
  shell::DashboardController* controller = window.dashboard()->controller();

  const QStringList arguments = QApplication::arguments();
  const QString mode = arguments.value(1);
  bool started = false;
  QObject::connect(controller, &shell::DashboardController::loadFinished, &window, [&] {
    if (started) {
      return;
    }
    started = true;
    if (mode == QStringLiteral("refresh")) {
      controller->_runSystemRefresh();
    } else if (mode == QStringLiteral("update")) {
      controller->selectPage(screens::AppPage::settings);
      auto* page = window.findChild<screens::SettingsPage*>();
      if (page == nullptr) {
        std::fputs("no settings page\n", stderr);
        std::exit(3);
      }
      page->setTools(screens::ProductTools::builtIn(
          _loopbackEndpoints(arguments.value(2).toInt(), arguments.value(3).toInt())));
      page->runTool(0);
    }
    std::puts("started");
    std::fflush(stdout);
  });

  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, &window, [&] {
    char line[64] = {};
    const ssize_t count = ::read(STDIN_FILENO, line, sizeof line - 1);
    if (count <= 0) {
      input.setEnabled(false);
      return;
    }
    if (QByteArray(line, static_cast<int>(count)).trimmed() == "close") {
      window.close();
    }
  });

  window.dashboard()->start();
  return QApplication::exec();
}
