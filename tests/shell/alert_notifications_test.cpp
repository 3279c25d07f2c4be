// Desktop notifications of new alerts through a real receiver on a private D-Bus session bus:
// a price tick that only changes an alert's detail announces nothing, and the next alert's
// bubble replaces the previous one instead of stacking.

#include "project_fixture.h"

#include "shell/dashboard_controller.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

#ifdef __linux__
#include "integrations/notification_bus.h"

namespace zorvane::shell {
namespace {

using testing::FakeClock;
using testing::localTime;
using testing::ProjectFixture;
using testing::waitFor;

QByteArray _shadowReport(double moutaiPrice, double wuliangyePrice) {
  return QStringLiteral(R"({
  "date": "2026-06-29",
  "generated_at": "2026-06-29T09:20:00",
  "top_rows": [
    {"code": "600519", "name": "贵州茅台", "price": %1, "pct_change": 1.2, "score": 88.5},
    {"code": "000858", "name": "五粮液", "price": %2, "pct_change": -0.8, "score": 80.1}
  ]
})")
      .arg(moutaiPrice)
      .arg(wuliangyePrice)
      .toUtf8();
}

TEST(AlertNotifications, APriceTickIsNotANewAlertAndBubblesReplaceEachOther) {
  testing::PrivateNotificationBus bus;
  ASSERT_TRUE(bus.error().isEmpty()) << bus.error().toStdString();
  const testing::SessionBusEnvironment environment(bus.address());

  ProjectFixture project;
  project.writeAcceptedSettings();
  project.write("/reports/latest/market_scan_shadow.json", _shadowReport(1500, 60));
  project.writePositions(R"([{"code": "600519", "name": "贵州茅台", "buy_price": 1480.0, "hard_stop": 1450},
                             {"code": "000858", "name": "五粮液", "buy_price": 60.0, "stop_loss": 58.33}])");
  FakeClock clock(localTime(2026, 6, 29, 10, 15, 7));
  DashboardController::Options options;
  options.root = project.rootText();
  options.clock = clock.clock();
  auto controller = std::make_unique<DashboardController>(std::move(options));
  QSignalSpy loads(controller.get(), &DashboardController::loadFinished);
  controller->start();
  ASSERT_TRUE(waitFor([&] { return loads.count() == 1 && !controller->loading(); }));

  const auto rereadWith = [&](double moutai, double wuliangye) {
    project.write("/reports/latest/market_scan_shadow.json", _shadowReport(moutai, wuliangye));
    const int before = loads.count();
    controller->_reload(false);
    return waitFor([&] { return loads.count() > before && !controller->loading(); });
  };

  // The first stop is broken: announced.
  ASSERT_TRUE(rereadWith(1500, 58.00));
  ASSERT_TRUE(waitFor([&] { return bus.count() >= 1; }));
  // The price moves on below the stop: the same alert with a new detail, nothing to announce.
  ASSERT_TRUE(rereadWith(1500, 57.90));
  ASSERT_TRUE(rereadWith(1500, 57.80));
  // The second stop breaks: announced, replacing the first bubble. Notifications are sent in
  // order, so anything sent for the ticks would have arrived before it.
  ASSERT_TRUE(rereadWith(1440, 57.80));
  ASSERT_TRUE(waitFor([&] { return bus.count() >= 2; }));
  controller.reset();  // its notifier waits for anything still being sent

  const std::vector<testing::NotifyCall> calls = bus.calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].summary, "Zorvane：新提醒 1 条");
  EXPECT_EQ(calls[0].body, "五粮液 跌破硬止损\n现价 58.00 &lt;= 止损 58.330");
  EXPECT_EQ(calls[0].icon, "io.zorvane.Zorvane");
  EXPECT_EQ(calls[0].replacesId, 0u);
  EXPECT_EQ(calls[1].summary, "Zorvane：新提醒 1 条");
  EXPECT_EQ(calls[1].body, "贵州茅台 跌破硬止损\n现价 1440.00 &lt;= 止损 1450.000");
  // The receiver numbers its bubbles 1, 2, ...: the second replaces the first.
  EXPECT_EQ(calls[1].replacesId, 1u);
}

}  // namespace
}  // namespace zorvane::shell

#endif  // __linux__
