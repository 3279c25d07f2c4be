// Which of the trader's own rules fire as a run shows one snapshot after the other: only on a
// change from not met to met, never for the first snapshot's rules, at most once a day.

#include "shell/alert_rule_announcement.h"
#include "shell/alert_rule_firing.h"
#include "store/text_formats.h"
#include "support/local_time.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace zorvane::shell {
namespace {

using testing::localTime;

// One moment of a run: when a snapshot was shown and what the pool quoted then.
struct Shown {
  store::TimePoint at;
  // The pool's price of 600519; NaN: not in the pool.
  double price;
};

// A rule "价格上穿 10" on 600519, shown in each snapshot of `run` in turn; `change` adjusts the
// rule for every snapshot. Gives, per snapshot, whether the rule fired.
std::vector<bool> _firings(const std::vector<Shown>& run,
                           const std::function<void(store::AlertRule&, std::size_t step)>& change = {}) {
  // One AlertRuleFiring sees the whole run, while the snapshot and the rule are rebuilt at every
  // step, so the firing must recognise a rule by its contents and id rather than by the object.
  AlertRuleFiring firing;
  std::vector<bool> fired;
  for (std::size_t step = 0; step < run.size(); ++step) {
    snapshot::DashboardSnapshot snapshot = snapshot::DashboardSnapshot::empty(testing::fixedClock(run[step].at));
    // NaN is the only value unequal to itself, so a NaN price leaves the pool without the stock.
    if (run[step].price == run[step].price) {
      store::ShadowRow row;
      row.code = "600519";
      row.name = "贵州茅台";
      row.price = run[step].price;
      snapshot.shadowRows = {row};
    }
    store::AlertRule rule;
    rule.id = "r1";
    rule.code = "600519";
    rule.threshold = 10;
    if (change) change(rule, step);
    snapshot.alertRules.rules = {rule};
    // A step counts as fired when next returns any rule.
    fired.push_back(!firing.next(snapshot).empty());
  }
  return fired;
}

TEST(AlertRuleFiring, FiresOnlyWhenTheConditionComesToHoldBetweenTwoSnapshots) {
  const double none = std::numeric_limits<double>::quiet_NaN();
  const auto at = [](int minute) { return localTime(2026, 6, 29, 10, minute); };
  struct Case {
    const char* name;
    std::vector<Shown> run;
    std::vector<bool> fired;
  };
  // Reaching the threshold exactly, as 9 then 10 does, counts as met. A missing quote counts as
  // not met, so a quote that returns above 10 fires. A rise just after midnight is a new day and
  // fires again, but a condition that stays met across midnight has no change to fire on.
  const std::vector<Case> cases = {
      {"rises through the threshold", {{at(0), 9}, {at(1), 10}, {at(2), 11}}, {false, true, false}},
      {"met at the first snapshot is the baseline", {{at(0), 11}, {at(1), 12}}, {false, false}},
      {"baseline, then falls back and rises again", {{at(0), 11}, {at(1), 9}, {at(2), 11}}, {false, false, true}},
      {"once a day: a second rise the same day is quiet",
       {{at(0), 9}, {at(1), 11}, {at(2), 9}, {at(3), 11}},
       {false, true, false, false}},
      {"a quote that comes back above the threshold", {{at(0), none}, {at(1), 11}}, {false, true}},
      {"never while there is no quote", {{at(0), 9}, {at(1), none}, {at(2), none}}, {false, false, false}},
      {"the next day fires again",
       {{localTime(2026, 6, 29, 14, 0), 9}, {localTime(2026, 6, 29, 14, 1), 11},
        {localTime(2026, 6, 29, 23, 59, 59), 9}, {localTime(2026, 6, 30, 0, 0, 1), 11}},
       {false, true, false, true}},
      {"still met across midnight is no new firing",
       {{localTime(2026, 6, 29, 23, 58), 9}, {localTime(2026, 6, 29, 23, 59), 11},
        {localTime(2026, 6, 30, 0, 1), 11}},
       {false, true, false}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(_firings(c.run), c.fired) << c.name;
  }
}

// Every case uses the same rise from 9 to 11 and changes only the rule, so a blocked firing shows
// up as false in the second step.
TEST(AlertRuleFiring, SwitchedOffExpiredFiredTodayOrEditedRulesDoNotFire) {
  const std::vector<Shown> rise = {{localTime(2026, 6, 29, 10, 0), 9}, {localTime(2026, 6, 29, 10, 1), 11}};
  struct Case {
    const char* name;
    std::function<void(store::AlertRule&, std::size_t)> change;
    std::vector<bool> fired;
  };
  const std::vector<Case> cases = {
      {"switched off", [](store::AlertRule& rule, std::size_t) { rule.enabled = false; }, {false, false}},
      {"expired the day before", [](store::AlertRule& rule, std::size_t) { rule.expires = "2026-06-28"; },
       {false, false}},
      {"expires today", [](store::AlertRule& rule, std::size_t) { rule.expires = "2026-06-29"; },
       {false, true}},
      {"the file says it fired today",
       [](store::AlertRule& rule, std::size_t) {
         // lastFiredAt comes from the rule as stored; a firing earlier on the same day blocks
         // another one.
         rule.lastFiredAt = store::isoTimeText(localTime(2026, 6, 29, 9, 31));
       },
       {false, false}},
      {"the file says it fired yesterday",
       [](store::AlertRule& rule, std::size_t) {
         rule.lastFiredAt = store::isoTimeText(localTime(2026, 6, 28, 14, 0));
       },
       {false, true}},
      // The trader set a new condition while looking at the price: a new baseline.
      {"edited between the snapshots",
       [](store::AlertRule& rule, std::size_t step) { rule.threshold = step == 0 ? 12 : 10.5; },
       {false, false}},
      {"added between the snapshots",
       [](store::AlertRule& rule, std::size_t step) { rule.id = step == 0 ? "r0" : "r1"; },
       {false, false}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(_firings(rise, c.change), c.fired) << c.name;
  }
}

// The body's first line names the stock, the code and the condition with its threshold (5 gives
// 5.00%). The second line gives the price with two decimals, the signed change and the note.
TEST(AlertRuleAnnouncement, NamesTheRuleAndItsQuote) {
  analytics::AlertRuleStatus status;
  status.rule.id = "r1";
  status.rule.code = "600519";
  status.rule.kind = store::AlertRuleKind::changeAbove;
  status.rule.threshold = 5;
  status.rule.note = "放量";
  status.name = "贵州茅台";
  status.price = 1575;
  status.pctChange = 5.2;
  const auto one = AlertRuleAnnouncement::of({status});
  ASSERT_TRUE(one);
  EXPECT_EQ(one->summary, QStringLiteral("Zorvane：自定义提醒 1 条"));
  EXPECT_EQ(one->body, QStringLiteral("贵州茅台 600519 涨幅达到 5.00%\n现价 1575.00 · 涨跌幅 +5.20% · 放量"));

  // Four statuses give three described rules and a last line counting the one left over, four
  // lines in all.
  const auto four = AlertRuleAnnouncement::of({status, status, status, status});
  ASSERT_TRUE(four);
  EXPECT_EQ(four->summary, QStringLiteral("Zorvane：自定义提醒 4 条"));
  EXPECT_EQ(four->body.split(QLatin1Char('\n')).size(), 4);
  EXPECT_TRUE(four->body.endsWith(QStringLiteral("另有 1 条提醒")));
  // An empty status list gives no announcement.
  EXPECT_FALSE(AlertRuleAnnouncement::of({}));
}

}  // namespace
}  // namespace zorvane::shell
