// A rule of the trader's that fires in the running window: one bubble of its own kind (under
// the notification switch), its firing time written back to the file, and the alert list
// showing it as "自定义提醒" without a second bubble.

#include "project_fixture.h"

#include "analytics/alert_row.h"
#include "integrations/desktop_notifier.h"
#include "shell/dashboard_controller.h"
#include "store/alert_rule_list.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <vector>

namespace zorvane::shell {
namespace {

using testing::FakeClock;
using testing::localTime;
using testing::ProjectFixture;
using testing::waitFor;

struct Sent {
  QString summary;
  QString body;
  QString kind;
};

class RecordingNotifier : public integrations::DesktopNotifier {
 public:
  void notify(const QString& summary, const QString& body, const QString& kind) override {
    const std::lock_guard<std::mutex> lock(mutex_);
    sent_.push_back({summary, body, kind});
  }
  std::vector<Sent> sent() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return sent_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Sent> sent_;
};

QByteArray _shadowReport(double moutaiPrice) {
  return QStringLiteral(R"({
  "date": "2026-06-29",
  "generated_at": "2026-06-29T09:20:00",
  "top_rows": [
    {"code": "600519", "name": "贵州茅台", "price": %1, "pct_chg": 1.2, "score": 88.5}
  ]
})")
      .arg(moutaiPrice)
      .toUtf8();
}

const QString kRules = QStringLiteral("/data-cache/app/alert_rules.json");

class AlertRuleNotifications : public ::testing::Test {
 protected:
  void start(bool notificationsOn) {
    project_.write("/data-cache/app/user_accounts.json",
                   QStringLiteral(R"({"active_account_id": "main",
  "accounts": [{"id": "main", "name": "主账号", "watchlist": []}],
  "config": {"desktop_notifications": %1},
  "disclaimer_accepted_version": "2026-06-30-v1", "disclaimer_accepted_at": "2026-06-29T08:00:00.000"})")
                       .arg(notificationsOn ? "true" : "false")
                       .toUtf8());
    project_.write("/reports/latest/market_scan_shadow.json", _shadowReport(1490));
    project_.write(kRules, R"({"rules": [
  {"id": "r1", "code": "600519", "kind": "price_above", "threshold": 1500, "enabled": true,
   "expires": "", "note": "突破", "last_fired_at": "", "mine": "kept"}]})");
    DashboardController::Options options;
    options.root = project_.rootText();
    options.clock = clock_.clock();
    options.notifier = notifier_;
    controller_ = std::make_unique<DashboardController>(std::move(options));
    loads_ = std::make_unique<QSignalSpy>(controller_.get(), &DashboardController::loadFinished);
    controller_->start();
    ASSERT_TRUE(waitFor([&] { return loads_->count() == 1 && !controller_->loading(); }));
  }

  // Re-reads with Moutai at `price`, then waits until the write-back of a firing (if any) and
  // its reload are done.
  void rereadAt(double price) {
    project_.write("/reports/latest/market_scan_shadow.json", _shadowReport(price));
    const int before = loads_->count();
    controller_->_reload(false);
    ASSERT_TRUE(waitFor([&] {
      return loads_->count() > before && !controller_->loading() && !controller_->changePending();
    }));
  }

  store::AlertRule storedRule() const {
    return store::_loadAlertRules(project_.rootText()).rules.at(0);
  }

  ProjectFixture project_;
  FakeClock clock_{localTime(2026, 6, 29, 10, 15, 7)};
  std::shared_ptr<RecordingNotifier> notifier_ = std::make_shared<RecordingNotifier>();
  std::unique_ptr<DashboardController> controller_;
  std::unique_ptr<QSignalSpy> loads_;
};

TEST_F(AlertRuleNotifications, AFiringIsAnnouncedOnceRecordedAndListed) {
  ASSERT_NO_FATAL_FAILURE(start(true));
  const std::size_t baseline = notifier_->sent().size();

  clock_.set(localTime(2026, 6, 29, 10, 20, 0));
  ASSERT_NO_FATAL_FAILURE(rereadAt(1510));
  // The write-back's own reload brings the fired rule into the alert list.
  ASSERT_TRUE(waitFor([&] { return !storedRule().lastFiredAt.empty() && !controller_->loading(); }));
  ASSERT_TRUE(waitFor([&] { return !controller_->snapshot()->alertRules.rules.at(0).lastFiredAt.empty(); }));

  const store::AlertRule rule = storedRule();
  EXPECT_EQ(rule.lastFiredAt, "2026-06-29T10:20:00.000");
  EXPECT_EQ(rule.raw["mine"], "kept");
  const std::vector<analytics::AlertRow> alerts = analytics::alertRows(*controller_->snapshot());
  ASSERT_FALSE(alerts.empty());
  EXPECT_EQ(alerts.front().title, "贵州茅台 自定义提醒");

  // Further re-reads while it stays met, and after it falls back and rises again the same day,
  // announce nothing more.
  ASSERT_NO_FATAL_FAILURE(rereadAt(1520));
  ASSERT_NO_FATAL_FAILURE(rereadAt(1480));
  ASSERT_NO_FATAL_FAILURE(rereadAt(1530));

  const std::vector<Sent> sent = notifier_->sent();
  ASSERT_EQ(sent.size(), baseline + 1);
  EXPECT_EQ(sent.back().kind, "alert-rules");
  EXPECT_EQ(sent.back().summary, QStringLiteral("Zorvane：自定义提醒 1 条"));
  EXPECT_EQ(sent.back().body.toStdString(), "贵州茅台 600519 价格上穿 1500.00\n现价 1510.00 · 涨跌幅 +1.20% · 突破");
}

TEST_F(AlertRuleNotifications, WithNotificationsOffTheFiringIsStillRecorded) {
  ASSERT_NO_FATAL_FAILURE(start(false));
  ASSERT_NO_FATAL_FAILURE(rereadAt(1510));
  ASSERT_TRUE(waitFor([&] { return !storedRule().lastFiredAt.empty(); }));
  EXPECT_TRUE(notifier_->sent().empty());
}

}  // namespace
}  // namespace zorvane::shell
