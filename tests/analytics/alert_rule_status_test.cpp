/*
 * Checks the user's own price and change alert rules: when a rule is met, which state each rule
 * shows, and how fired rules join the alert list. _rule builds a rule for any code and kind, and
 * _quote builds a pool row for 600519 with a given price and change. The tests are mostly
 * table-driven, and each case is reported through its kind key or its name. The last test ties the
 * rule statuses to alertRows and its ordering.
 */
#include "analytics/alert_row.h"
#include "analytics/alert_rule_status.h"
#include "analytics_fixtures.h"
#include "store/text_formats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace zorvane::analytics {
namespace {

using testing::localTime;
using testing::shadowRow;
using testing::snapshotAt;

store::AlertRule _rule(std::string id, std::string code, store::AlertRuleKind kind, double threshold) {
  store::AlertRule rule;
  rule.id = std::move(id);
  rule.code = std::move(code);
  rule.kind = kind;
  rule.threshold = threshold;
  return rule;
}

// The code is fixed to 600519, so a rule on any other code finds no quote.
store::ShadowRow _quote(double price, double pctChange) {
  store::ShadowRow row = shadowRow("600519", price);
  row.pctChange = pctChange;
  return row;
}

// Each kind at, just below and just above its threshold.
TEST(AlertRuleMet, EachKindAtAndAroundItsThreshold) {
  using Kind = store::AlertRuleKind;
  struct Case {
    Kind kind;
    double threshold;
    double price;
    double pctChange;
    bool met;
  };
  // Every comparison includes its threshold. changeBelow takes a positive threshold and fires at a
  // change of minus that amount or lower.
  const Case cases[] = {
      {Kind::priceAbove, 12.30, 12.29, 0, false},
      {Kind::priceAbove, 12.30, 12.30, 0, true},
      {Kind::priceAbove, 12.30, 12.31, 0, true},
      {Kind::priceBelow, 12.30, 12.29, 0, true},
      {Kind::priceBelow, 12.30, 12.30, 0, true},
      {Kind::priceBelow, 12.30, 12.31, 0, false},
      {Kind::changeAbove, 5, 10, 4.99, false},
      {Kind::changeAbove, 5, 10, 5.00, true},
      {Kind::changeAbove, 5, 10, 5.01, true},
      {Kind::changeBelow, 5, 10, -4.99, false},
      {Kind::changeBelow, 5, 10, -5.00, true},
      {Kind::changeBelow, 5, 10, -5.01, true},
  };
  for (const Case& c : cases) {
    const store::AlertRule rule = _rule("r1", "600519", c.kind, c.threshold);
    const store::ShadowRow row = _quote(c.price, c.pctChange);
    EXPECT_EQ(alertRuleMet(rule, &row), c.met)
        << store::alertRuleKindKey(c.kind) << " " << c.threshold << " at " << c.price << " / "
        << c.pctChange;
  }
}

// 已停用 before 已过期 before 无行情 before 已满足 / 未触发; without a quote nothing is met.
TEST(AlertRuleStatuses, StatesFollowTheirPrecedence) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    bool enabled;
    const char* expires;
    const char* code;  // 600519 is in the pool at `price`
    double price;
    AlertRuleState state;
    bool met;
  };
  // Disabled wins over expired, and expired wins over no quote. met is still worked out for
  // disabled or expired rules that have a quote. An empty expires never expires. The default load
  // time falls after the earlier expiry and not after the later one.
  const Case cases[] = {
      {"disabled, expired, no quote", false, "2026-05-07", "000000", 20, AlertRuleState::disabled, false},
      {"disabled and met", false, "", "600519", 20, AlertRuleState::disabled, true},
      {"expired, no quote", true, "2026-05-07", "000000", 20, AlertRuleState::expired, false},
      {"expired and met", true, "2026-05-07", "600519", 20, AlertRuleState::expired, true},
      {"not in the pool", true, "", "000000", 20, AlertRuleState::noQuote, false},
      {"price 0", true, "", "600519", 0, AlertRuleState::noQuote, false},
      {"price NaN", true, "", "600519", nan, AlertRuleState::noQuote, false},
      {"price infinite", true, "", "600519", inf, AlertRuleState::noQuote, false},
      {"met", true, "2026-05-08", "600519", 20, AlertRuleState::met, true},
      {"not met", true, "", "600519", 5, AlertRuleState::waiting, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    snapshot::DashboardSnapshot snapshot = snapshotAt();
    snapshot.shadowRows = {shadowRow("600519", c.price)};
    store::AlertRule rule = _rule("r1", c.code, store::AlertRuleKind::priceAbove, 10);
    rule.enabled = c.enabled;
    rule.expires = c.expires;
    snapshot.alertRules.rules = {rule};
    const std::vector<AlertRuleStatus> statuses = alertRuleStatuses(snapshot);
    ASSERT_EQ(statuses.size(), 1u);
    EXPECT_EQ(statuses[0].state, c.state);
    EXPECT_EQ(statuses[0].met, c.met);
    // Mirrors the no-quote rule: a price is reported only for a pool code whose price is finite
    // and above 0.
    const bool quoted = std::string(c.code) == "600519" && std::isfinite(c.price) && c.price > 0;
    EXPECT_EQ(statuses[0].price.has_value(), quoted);
  }
}

// A rule is live through the whole of its expiry day, by the local date of the load.
TEST(AlertRuleStatuses, ExpiresAfterTheEndOfItsDay) {
  struct Case {
    store::TimePoint loadedAt;
    AlertRuleState state;
  };
  // Expiry is judged by the local date of the load, so even the last instant of the expiry day
  // keeps the rule live, and midnight after it expires it.
  const Case cases[] = {
      {localTime(2026, 5, 8, 0, 0, 0), AlertRuleState::met},
      {localTime(2026, 5, 8, 23, 59, 59, 999999), AlertRuleState::met},
      {localTime(2026, 5, 9, 0, 0, 0), AlertRuleState::expired},
  };
  for (const Case& c : cases) {
    snapshot::DashboardSnapshot snapshot = snapshotAt(c.loadedAt);
    snapshot.shadowRows = {shadowRow("600519", 20)};
    store::AlertRule rule = _rule("r1", "600519", store::AlertRuleKind::priceAbove, 10);
    rule.expires = "2026-05-08";
    snapshot.alertRules.rules = {rule};
    EXPECT_EQ(alertRuleStatuses(snapshot).at(0).state, c.state) << store::isoTimeText(c.loadedAt);
  }
}

TEST(AlertRuleStatuses, NameComesFromTheRuleThenThePoolThenTheWatchlist) {
  snapshot::DashboardSnapshot snapshot = snapshotAt();
  snapshot.shadowRows = {shadowRow("600519", 20)};
  store::AppAccount account = snapshot.settings.activeAccount();
  account.watchlist = {{.code = "000858", .name = "五粮液", .note = {}}};
  snapshot.settings = snapshot.settings.replaceAccount(account);
  store::AlertRule named = _rule("r1", "600519", store::AlertRuleKind::priceAbove, 10);
  named.name = "茅台";
  snapshot.alertRules.rules = {named, _rule("r2", "600519", store::AlertRuleKind::priceAbove, 10),
                               _rule("r3", "000858", store::AlertRuleKind::priceAbove, 10),
                               _rule("r4", "300750", store::AlertRuleKind::priceAbove, 10)};
  std::vector<std::string> names;
  for (const AlertRuleStatus& status : alertRuleStatuses(snapshot)) names.push_back(status.name);
  // The rule's own name comes first, then the pool row's name (the fixture's "名" plus code), then
  // the watchlist name. A code found nowhere gets an empty name.
  EXPECT_EQ(names, (std::vector<std::string>{"茅台", "名600519", "五粮液", ""}));
}

// A rule that fired on the snapshot's day is in the alert list as "自定义提醒", after the
// position alerts and before the candidates; one that fired the day before is not.
TEST(AlertRows, OwnRulesThatFiredTodayComeAfterThePositionAlerts) {
  snapshot::DashboardSnapshot snapshot = snapshotAt(localTime(2026, 5, 8, 14, 0, 0));
  snapshot.shadowRows = {shadowRow("600519", 20, 21, 22, 15)};  // at or below its buy point
  snapshot.positions = {testing::holding("000858", 30)};        // no shadow price
  store::AlertRule today = _rule("r1", "600519", store::AlertRuleKind::priceAbove, 19.5);
  today.note = "突破";
  // The fire time falls on the load day, so this rule is listed. yesterday fired the day before
  // and is not.
  today.lastFiredAt = store::isoTimeText(localTime(2026, 5, 8, 10, 3, 0));
  store::AlertRule yesterday = _rule("r2", "600519", store::AlertRuleKind::priceBelow, 30);
  yesterday.lastFiredAt = store::isoTimeText(localTime(2026, 5, 7, 14, 30, 0));
  snapshot.alertRules.rules = {today, yesterday};

  const std::vector<AlertRow> alerts = alertRows(snapshot);
  ASSERT_EQ(alerts.size(), 3u);
  EXPECT_EQ(alerts[0].title, "持000858 缺少最新影子价格");
  EXPECT_EQ(alerts[1].title, "名600519 自定义提醒");
  // The detail holds the code, the kind text, the threshold with two decimals, the fire time as
  // HH:MM and the note. The time column stays the load time.
  EXPECT_EQ(alerts[1].detail, "600519 价格上穿 19.50 · 10:03 触发 · 突破");
  EXPECT_EQ(alerts[1].ruleId, "r1");
  EXPECT_EQ(alerts[1].time, "14:00:00");
  EXPECT_EQ(alerts[2].code, "600519");
  // The candidate row that follows has an empty ruleId, which separates pool alerts from rule
  // alerts.
  EXPECT_EQ(alerts[2].ruleId, "");

  // The fired rule alone still stands in for the fallback "影子首位".
  snapshot.positions.clear();
  // With no positions and a pool row that raises nothing, the fired rule alone fills the list, so
  // no fallback row is added.
  snapshot.shadowRows = {shadowRow("600519", 20)};
  const std::vector<AlertRow> alone = alertRows(snapshot);
  ASSERT_EQ(alone.size(), 1u);
  EXPECT_EQ(alone[0].title, "名600519 自定义提醒");
}

}  // namespace
}  // namespace zorvane::analytics
