#pragma once

// Each of the trader's own alert rules judged on the snapshot's shadow pool and its load time:
// the quote it reads, whether its condition holds and the state it is in.

#include "analytics/alert_rule_state.h"
#include "snapshot/dashboard_snapshot.h"
#include "store/alert_rule.h"
#include "store/shadow_row.h"
#include "store/tone.h"

#include <optional>
#include <string>
#include <vector>

namespace zorvane::analytics {

struct AlertRuleStatus {
  store::AlertRule rule;
  // The rule's stored name; when blank the pool's name for the code, else the active account's
  // watchlist name, else "".
  std::string name;
  // The pool's price and day's change for the code; none without a quote.
  std::optional<double> price;
  std::optional<double> pctChange;
  // The condition holds on this quote (false without one).
  bool met = false;
  // 已停用, then 已过期, then 无行情, then 已满足 when met, else 未触发.
  AlertRuleState state = AlertRuleState::waiting;
  // The rule last fired on the snapshot's day.
  bool firedToday = false;

  // What the rules panel shows: the state's text, except "今日已触发 HH:MM" for a live rule that
  // fired today.
  std::string stateLabel() const;
  store::Tone tone() const;
};

// Whether `rule`'s condition holds on `row`: price >= X, price <= X, change >= X %, change <= -X %.
// Never without a quote (no row, a price that is 0 or not finite, a change that is not finite
// for the change kinds).
bool alertRuleMet(const store::AlertRule& rule, const store::ShadowRow* row);

// The pool row has a usable quote for `rule`.
bool _hasQuote(const store::AlertRule& rule, const store::ShadowRow* row);

// The status of every rule of the snapshot, in file order. A rule expires once the day of the
// snapshot's load is after its expiry day.
std::vector<AlertRuleStatus> alertRuleStatuses(const snapshot::DashboardSnapshot& snapshot);

}  // namespace zorvane::analytics
