#include "cli/render_command.h"

#include "cli/command_options.h"

#include "cli/offscreen_environment.h"
#include "cli/snapshot_command.h"
#include "screens/desktop/exact_desktop_dashboard.h"
#include "screens/page/app_page.h"
#include "screens/page/qt_text.h"
#include "screens/status/system_status_page.h"
#include "screens/table/table_header.h"
#include "shell/dashboard_controller.h"
#include "shell/dashboard_screen.h"
#include "shell/quit_signals.h"
#include "shell/zorvane_app.h"
#include "store/atomic_file.h"

#include <QApplication>
#include <QBuffer>
#include <QEventLoop>
#include <QDeadlineTimer>
#include <QImage>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <functional>
#include <ostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zorvane::cli {

namespace {

const CommandOptions _renderOptions(
    "render",
    "usage: zorvane-cli render --root DIR --page PAGE --out FILE.png [--now YYYY-MM-DDTHH:MM:SS] "
    "[--width W] [--sort HEADING]...\n"
    "  PAGE: dashboard, shadow, alerts, history, status, account or settings\n"
    "  --sort clicks that heading in every sortable table of the page (once per --sort).\n"
    "  Draws the window body for the page (top navigation and the whole page height) to a PNG,\n"
    "  without a display. W is at least 1280 (default 1280).\n",
    CommandOptions::Form::pairs, {"--root", "--page", "--out", "--now", "--sort", "--width"});

struct RenderArguments {
  std::string root;
  screens::AppPage page = screens::AppPage::dashboard;
  std::string out;
  std::optional<store::TimePoint> now;
  int width = 1280;
  std::vector<QString> sortHeadings;
};

// Reads the arguments; returns an exit code when the render is not to run.
std::optional<int> _readRenderArguments(const std::vector<std::string>& args, RenderArguments& parsed,
                                        std::ostream& out, std::ostream& err) {
  bool hasRoot = false;
  bool hasPage = false;
  const auto take = [&](const std::string& flag, const std::string& value) -> std::optional<std::string> {
    if (flag == "--root") {
      parsed.root = value;
      hasRoot = true;
    } else if (flag == "--page") {
      const auto page = screens::appPageFromName(value);
      if (!page) {
        return "unknown page " + value;
      }
      parsed.page = *page;
      hasPage = true;
    } else if (flag == "--out") {
      parsed.out = value;
    } else if (flag == "--now") {
      parsed.now = _parseNowArgument(value);
      if (!parsed.now) {
        return "--now must be YYYY-MM-DDTHH:MM:SS, got " + value;
      }
    } else if (flag == "--sort") {
      parsed.sortHeadings.push_back(screens::toQString(value));
    } else {
      char* end = nullptr;
      const long width = std::strtol(value.c_str(), &end, 10);
      if (value.empty() || *end != '\0' || width <= 0 || width > 8000) {
        return "--width must be a whole number of pixels, got " + value;
      }
      parsed.width = static_cast<int>(width);
    }
    return std::nullopt;
  };
  if (const auto code = _renderOptions.read(args, take, out, err)) {
    return code;
  }
  if (!hasRoot) {
    return _renderOptions.usageError(err, "--root is required");
  }
  if (!hasPage) {
    return _renderOptions.usageError(err, "--page is required");
  }
  if (parsed.out.empty()) {
    return _renderOptions.usageError(err, "--out is required");
  }
  return std::nullopt;
}

// Whether a page of the screen still waits for work running off the UI thread.
bool _pagesHavePendingWork(const shell::DashboardScreen& screen) {
  for (const auto* status : screen.findChildren<screens::SystemStatusPage*>()) {
    if (status->hasPendingWork()) {
      return true;
    }
  }
  return false;
}

// Lets the pages finish their background work and show its results, for at most `limit` or
// until `stopped` holds.
void _settlePages(const shell::DashboardScreen& screen, std::chrono::milliseconds limit,
                  const std::function<bool()>& stopped) {
  const QDeadlineTimer deadline(limit);
  do {
    QThreadPool::globalInstance()->waitForDone(int(std::max<qint64>(deadline.remainingTime(), 0)));
    // Completions arrive as queued events; results may start further work.
    for (int i = 0; i < 3; ++i) {
      QApplication::processEvents();
    }
  } while (_pagesHavePendingWork(screen) && !deadline.hasExpired() && !stopped());
}

// The picture as PNG bytes; empty when it cannot be encoded.
QByteArray _pngBytes(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) {
    return {};
  }
  return bytes;
}

// Clicks each heading in turn in the sortable tables on view, as a user would.
void _clickHeadings(const shell::DashboardScreen& screen, const std::vector<QString>& headings) {
  for (const QString& heading : headings) {
    for (auto* header : screen.findChildren<screens::table::TableHeader*>()) {
      if (!header->isVisible() || !header->sortable()) {
        continue;
      }
      const auto& columns = header->columns().columns();
      for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].heading == heading) {
          header->clickColumn(int(i));
          break;
        }
      }
    }
  }
}

}  // namespace

int runRenderCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  RenderArguments parsed;
  if (const auto code = _readRenderArguments(args, parsed, out, err)) {
    return *code;
  }

  // No display needed: draw off screen unless the caller chose a platform.
  const OffscreenEnvironment offscreen;
  std::unique_ptr<QApplication> ownApp;
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (app == nullptr) {
    static int argc = 1;
    static char name[] = "zorvane-cli";
    static char* argv[] = {name, nullptr};
    ownApp = std::make_unique<QApplication>(argc, argv);
    app = ownApp.get();
  }
  shell::ZorvaneApp::configure(*app);

  shell::DashboardController::Options options;
  options.root = parsed.root;
  if (parsed.now) {
    const store::TimePoint now = *parsed.now;
    options.clock = [now] { return now; };
  }
  options.requireDisclaimer = false;
  options.launcher = [](const integrations::LaunchCommand&) { return QStringLiteral("绘制时不打开程序"); };

  shell::DashboardScreen screen(std::move(options));
  screen.setAttribute(Qt::WA_DontShowOnScreen);
  screen.controller()->selectPage(parsed.page);
  screen.resize(parsed.width, 900);
  screen.show();
  // The status page judges file ages by its own clock: give it the render's.
  if (parsed.now) {
    const store::TimePoint now = *parsed.now;
    for (auto* status : screen.findChildren<screens::SystemStatusPage*>()) {
      status->setClock([now] { return now; });
    }
  }

  QEventLoop loop;
  // SIGINT, SIGTERM and SIGHUP end the render in order, as they end the window: no picture is
  // written, and a pipeline the screen may have started is stopped and noted.
  int stoppedBy = 0;
  shell::QuitSignals quitSignals;
  QObject::connect(&quitSignals, &shell::QuitSignals::received, &loop, [&](int signal) {
    if (stoppedBy == 0) stoppedBy = signal;
    loop.quit();
  });
  const auto stop = [&] {
    screen.controller()->_stopForQuit();
    _renderOptions.error(err, "stopped by signal " + std::to_string(stoppedBy));
    return 128 + stoppedBy;
  };
  QObject::connect(screen.controller(), &shell::DashboardController::loadFinished, &loop, &QEventLoop::quit);
  QTimer::singleShot(std::chrono::minutes(5), &loop, &QEventLoop::quit);
  screen.start();
  if (screen.controller()->loading()) {
    loop.exec();
  }
  if (stoppedBy != 0) {
    return stop();
  }
  // Let the pages finish what they do off the UI thread, lay out and paint before drawing.
  _settlePages(screen, std::chrono::seconds(10), [&] { return stoppedBy != 0; });
  if (!parsed.sortHeadings.empty()) {
    _clickHeadings(screen, parsed.sortHeadings);
    QApplication::processEvents();
  }
  if (stoppedBy != 0) {
    return stop();
  }
  const QByteArray png = _pngBytes(screen.renderFullPage(parsed.width));
  if (png.isEmpty()) {
    _renderOptions.error(err, "cannot encode the picture as PNG");
    return 1;
  }
  try {
    // Like every file the program writes: 0600 when new, never half written. The user named
    // the file: a link there is theirs to follow.
    store::writeFileAtomically(parsed.out, png.toStdString(), {.followLink = true});
  } catch (const std::exception& error) {
    _renderOptions.error(err, std::string("cannot write ") + error.what());
    return 1;
  }
  if (const auto& error = screen.controller()->loadError()) {
    err << "报告读取失败：" << error->toStdString() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace zorvane::cli
