// The window's live updates: re-reads driven by the pipeline's writes while an automatic mode is
// on, none while it is "关闭", and one desktop notification per re-read for the alerts it
// brought, sent to a real receiver on a private D-Bus session bus.

#include "project_fixture.h"

#include "integrations/desktop_notifier.h"
#include "shell/dashboard_controller.h"
#include "shell/live_reload.h"
#include "shell/report_change_watcher.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

#ifdef __linux__
#include "integrations/notification_bus.h"
#endif

namespace zorvane::shell {
namespace {

using testing::FakeClock;
using testing::localTime;
using testing::ProjectFixture;
using testing::waitFor;

const QString kShadow = "/reports/latest/market_scan_shadow.json";

// The pipeline's shadow report with the two candidates at the given prices.
QByteArray _shadowReport(double moutaiPrice, double wuliangyePrice, double moutaiScore = 88.5) {
  return QStringLiteral(R"({
  "date": "2026-06-29",
  "generated_at": "2026-06-29T09:20:00",
  "top_rows": [
    {"code": "600519", "name": "贵州茅台", "price": %1, "pct_change": 1.2, "score": %3},
    {"code": "000858", "name": "五粮液", "price": %2, "pct_change": -0.8, "score": 80.1}
  ]
})")
      .arg(moutaiPrice)
      .arg(wuliangyePrice)
      .arg(moutaiScore)
      .toUtf8();
}

void _writeSettings(const ProjectFixture& project, bool notifications) {
  project.write("/data-cache/app/user_accounts.json",
                QByteArray(R"({
  "active_account_id": "main",
  "config": {"risk_style": "稳健")") +
                    (notifications ? "" : R"(, "desktop_notifications": false)") + R"(},
  "accounts": [{"id": "main", "name": "主账号", "watchlist": []}],
  "disclaimer_accepted_version": "2026-06-30-v1",
  "disclaimer_accepted_at": "2026-06-29T08:00:00.000"
})");
}

class LiveUpdatesTest : public ::testing::Test {
 protected:
  LiveUpdatesTest() : clock_(localTime(2026, 6, 29, 10, 15, 7)) {
    _writeSettings(project_, true);
    project_.write(kShadow, _shadowReport(1500, 132.5));
    // Two open positions whose hard stops the prices have not reached yet.
    project_.writePositions(R"([{"code": "600519", "name": "贵州茅台", "buy_price": 1480.0, "hard_stop": 1450},
                                {"code": "000858", "name": "五粮液", "buy_price": 131.0, "hard_stop": 130}])");
  }

  std::unique_ptr<DashboardController> startedController(
      std::shared_ptr<integrations::DesktopNotifier> notifier = integrations::platformDesktopNotifier()) {
    DashboardController::Options options;
    options.root = project_.rootText();
    options.clock = clock_.clock();
    options.notifier = std::move(notifier);
    auto controller = std::make_unique<DashboardController>(std::move(options));
    controller->start();
    EXPECT_TRUE(waitFor([&] { return !controller->loading(); }));
    return controller;
  }

  static double wuliangyePrice(const DashboardController& controller) {
    return controller.snapshot()->shadowRows.at(1).price;
  }

  // Writes the shadow report and waits until this process has been told of the write (a watch
  // of its own sees it), then runs every call queued meanwhile: a window that watched the file
  // would have reacted by now, short of its settle time.
  void writeAndWaitUntilSeen(const QByteArray& report) {
    ReportChangeWatcher probe(project_.rootText());
    QSignalSpy seen(&probe, &ReportChangeWatcher::changed);
    project_.write(kShadow, report);
    ASSERT_TRUE(waitFor([&] { return seen.count() > 0; }, 10000));
    bool drained = false;
    QTimer::singleShot(0, [&] { drained = true; });
    ASSERT_TRUE(waitFor([&] { return drained; }));
  }

  ProjectFixture project_;
  FakeClock clock_;
};

TEST_F(LiveUpdatesTest, PipelineWritesAreReadOnlyWhileAnAutomaticModeIsOn) {
  auto controller = startedController();
  QSignalSpy loads(controller.get(), &DashboardController::loadFinished);
  EXPECT_EQ(controller->liveReload(), nullptr);

  // "关闭": nothing is watched, no timer runs, and nothing is re-read.
  writeAndWaitUntilSeen(_shadowReport(1500, 131));
  EXPECT_EQ(controller->liveReload(), nullptr);
  EXPECT_EQ(controller->refreshTimer(), nullptr);
  EXPECT_FALSE(controller->loading());
  EXPECT_EQ(loads.count(), 0);

  // The periodic timer is a minute away: the write itself brings the re-read.
  controller->_setAutoRefreshMode(AutoRefreshMode::report60);
  ASSERT_NE(controller->liveReload(), nullptr);
  project_.write(kShadow, _shadowReport(1500, 130.5));
  ASSERT_TRUE(waitFor([&] { return !controller->loading() && wuliangyePrice(*controller) == 130.5; }, 10000));
  EXPECT_EQ(controller->statusMessage(), QStringLiteral("报告已刷新：10:15:07"));

  // Back to "关闭": strict again, also for a change that was waiting (its settle time not yet
  // over when the mode goes off).
  project_.write(kShadow, _shadowReport(1500, 130.25));
  controller->_setAutoRefreshMode(AutoRefreshMode::off);
  EXPECT_EQ(controller->liveReload(), nullptr);
  ASSERT_TRUE(waitFor([&] { return !controller->loading(); }));
  const int before = loads.count();
  writeAndWaitUntilSeen(_shadowReport(1500, 130.125));
  EXPECT_FALSE(controller->loading());
  EXPECT_EQ(loads.count(), before);
  EXPECT_EQ(wuliangyePrice(*controller), 130.5);
}

TEST_F(LiveUpdatesTest, AnotherProgramsChangeToTheOwnFilesIsReadAndTheWindowsOwnOnlyOnce) {
  auto controller = startedController();
  controller->_setAutoRefreshMode(AutoRefreshMode::report60);
  ASSERT_NE(controller->liveReload(), nullptr);
  ASSERT_EQ(controller->snapshot()->positions.size(), 2u);

  // Another program adds a third position.
  const QString positions = project_.path("/data-cache/manual-trading/manual_positions.json");
  const int written = QProcess::execute(
      QStringLiteral("python3"),
      {QStringLiteral("-c"),
       QStringLiteral("import json, sys\n"
                      "path = sys.argv[1]\n"
                      "doc = json.load(open(path))\n"
                      "doc['positions'].append({'code': '600036', 'name': '招商银行', 'buy_price': 35.0})\n"
                      "json.dump(doc, open(path + '.tmp', 'w'), ensure_ascii=False)\n"
                      "import os; os.replace(path + '.tmp', path)\n"),
       positions});
  ASSERT_EQ(written, 0);
  ASSERT_TRUE(waitFor([&] { return !controller->loading() && controller->snapshot()->positions.size() == 3; },
                      10000));

  // The window's own save re-reads once; the watch sees the write but starts no second re-read.
  ASSERT_TRUE(waitFor([&] { return !controller->loading() && !controller->liveReload()->pending(); }, 10000));
  QSignalSpy loads(controller.get(), &DashboardController::loadFinished);
  ReportChangeWatcher probe(ReportChangeWatcher::ownFiles(project_.rootText()));
  QSignalSpy seen(&probe, &ReportChangeWatcher::changed);
  controller->_setActiveAccount(QStringLiteral("main"));
  ASSERT_TRUE(waitFor([&] { return seen.count() > 0; }, 10000));
  ASSERT_TRUE(waitFor([&] {
    return loads.count() >= 1 && !controller->loading() && !controller->changePending() &&
           !controller->liveReload()->pending();
  }, 10000));
  EXPECT_EQ(loads.count(), 1);
}

#ifdef __linux__

class LiveNotificationTest : public LiveUpdatesTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LiveNotificationTest, NewAlertsOfAReReadAreAnnouncedOnceUnlessSwitchedOff) {
  const bool notifications = GetParam();
  _writeSettings(project_, notifications);
  testing::PrivateNotificationBus bus;
  ASSERT_TRUE(bus.error().isEmpty()) << bus.error().toStdString();
  const testing::SessionBusEnvironment environment(bus.address());

  const std::shared_ptr<integrations::DesktopNotifier> notifier =
      integrations::platformDesktopNotifier();
  auto controller = startedController(notifier);
  controller->_setAutoRefreshMode(AutoRefreshMode::report60);
  // The first load is the baseline ("影子首位" is its alert): nothing is sent for it (the calls
  // counted at the end show it).

  // The pipeline's new prices break both hard stops.
  project_.write(kShadow, _shadowReport(1440, 129));
  ASSERT_TRUE(waitFor([&] { return !controller->loading() && wuliangyePrice(*controller) == 129; }, 10000));

  // A later re-read that brings no new alert announces nothing.
  QSignalSpy loads(controller.get(), &DashboardController::loadFinished);
  controller->_reload(false);
  ASSERT_TRUE(waitFor([&] { return loads.count() > 0 && !controller->loading(); }, 10000));

  // A last notification of the test's own through the same notifier: notifications go out in
  // order, so once it has arrived every one the window sent before it has too.
  notifier->notify(QStringLiteral("marker"), QStringLiteral("end of test"), QStringLiteral("marker"));
  ASSERT_TRUE(waitFor(
      [&] {
        const std::vector<testing::NotifyCall> sent = bus.calls();
        return !sent.empty() && sent.back().summary == "marker";
      },
      15000));
  std::vector<testing::NotifyCall> calls = bus.calls();
  calls.pop_back();
  if (!notifications) {
    EXPECT_TRUE(calls.empty());
    return;
  }
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].appName, "Zorvane");
  EXPECT_EQ(calls[0].summary, "Zorvane：新提醒 2 条");
  EXPECT_EQ(calls[0].body, "贵州茅台 跌破硬止损\n五粮液 跌破硬止损");
}

INSTANTIATE_TEST_SUITE_P(Setting, LiveNotificationTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "SwitchedOn" : "SwitchedOff");
                         });

#endif  // __linux__

}  // namespace
}  // namespace zorvane::shell
