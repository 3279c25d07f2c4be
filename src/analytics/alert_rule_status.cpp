/*
 * Judges each of the trader's alert rules against the snapshot. A ShadowPoolIndex finds the pool
 * row for the rule's code, _hasQuote decides whether that row's numbers are usable, and
 * alertRuleMet compares them with the threshold. alertRuleStatuses then fixes a state by
 * precedence and records whether the rule fired on the snapshot's day. stateLabel and tone turn a
 * finished status into the panel's text and tone. Every date check uses the date text of the load
 * time, so the same snapshot always gives the same states.
 */
#include "analytics/alert_rule_status.h"

#include "store/shadow_pool_index.h"
#include "store/text_formats.h"

#include <cmath>

namespace zorvane::analytics {

namespace {

std::string _shownRuleName(const snapshot::DashboardSnapshot& snapshot,
                           const store::AlertRule& rule, const store::ShadowRow* row) {
  // Name fallback order: the rule's own name, then the pool's name unless blank or the placeholder
  // "-", then the first matching watchlist item of the active account.
  if (!rule.name.empty()) return rule.name;
  if (row != nullptr && !row->name.empty() && row->name != "-") return row->name;
  for (const store::WatchlistItem& item : snapshot.activeAccount().watchlist) {
    if (item.code == rule.code && !item.name.empty()) return item.name;
  }
  return {};
}

}  // namespace

bool _hasQuote(const store::AlertRule& rule, const store::ShadowRow* row) {
  // Checking isfinite first, then !(price > 0), rejects NaN, infinities, zero and negatives. A
  // price kind needs only the price; a change kind also needs a finite pctChange.
  if (row == nullptr || !std::isfinite(row->price) || !(row->price > 0)) return false;
  return store::_isPriceKind(rule.kind) || std::isfinite(row->pctChange);
}

bool alertRuleMet(const store::AlertRule& rule, const store::ShadowRow* row) {
  if (!_hasQuote(rule, row)) return false;
  switch (rule.kind) {
    case store::AlertRuleKind::priceAbove:
      return row->price >= rule.threshold;
    case store::AlertRuleKind::priceBelow:
      return row->price <= rule.threshold;
    case store::AlertRuleKind::changeAbove:
      return row->pctChange >= rule.threshold;
    case store::AlertRuleKind::changeBelow:
      // changeBelow reads a positive threshold as a fall: with a threshold of 5 it holds at -5 or
      // lower, for example at -6.2.
      return row->pctChange <= -rule.threshold;
  }
  return false;
}

std::string AlertRuleStatus::stateLabel() const {
  // Disabled, expired and no-quote states keep their own text even when the rule fired today; only
  // met and waiting rules show the fire time.
  if (state != AlertRuleState::disabled && state != AlertRuleState::expired &&
      state != AlertRuleState::noQuote && firedToday) {
    if (const auto fired = rule.lastFired()) {
      return "今日已触发 " + store::_clockText(*fired).substr(0, 5);
    }
  }
  return std::string(alertRuleStateText(state));
}

store::Tone AlertRuleStatus::tone() const {
  // A condition that holds stands out like a buy signal; a rule without a quote is a caution.
  switch (state) {
    case AlertRuleState::met:
      return store::Tone::positive;
    case AlertRuleState::waiting:
      // A waiting rule that already fired today stays positive, so a condition that has since
      // lapsed still reads as a hit.
      return firedToday ? store::Tone::positive : store::Tone::neutral;
    case AlertRuleState::noQuote:
      return store::Tone::caution;
    case AlertRuleState::disabled:
    case AlertRuleState::expired:
      return store::Tone::neutral;
  }
  return store::Tone::neutral;
}

std::vector<AlertRuleStatus> alertRuleStatuses(const snapshot::DashboardSnapshot& snapshot) {
  const store::ShadowPoolIndex pool(snapshot.shadowRows);
  const std::string today = store::_dateText(snapshot.loadedAt);
  std::vector<AlertRuleStatus> statuses;
  statuses.reserve(snapshot.alertRules.rules.size());
  for (const store::AlertRule& rule : snapshot.alertRules.rules) {
    const store::ShadowRow* row = pool.rowFor(rule.code);
    AlertRuleStatus status;
    status.rule = rule;
    status.name = _shownRuleName(snapshot, rule, row);
    const bool quoted = _hasQuote(rule, row);
    // Both optionals stay empty without a quote. For a price kind, pctChange may still be copied
    // as a non-finite value, since _hasQuote does not check it there.
    if (quoted) {
      status.price = row->price;
      status.pctChange = row->pctChange;
    }
    // met is computed even for disabled or expired rules; the state chain below decides whether it
    // shows.
    status.met = alertRuleMet(rule, row);
    if (!rule.enabled) {
      status.state = AlertRuleState::disabled;
    } else if (rule.expiredOn(today)) {
      status.state = AlertRuleState::expired;
    } else if (!quoted) {
      status.state = AlertRuleState::noQuote;
    } else {
      status.state = status.met ? AlertRuleState::met : AlertRuleState::waiting;
    }
    // firedToday is set whatever the state; stateLabel and tone decide how much it counts.
    status.firedToday = rule.firedOn(today);
    statuses.push_back(std::move(status));
  }
  return statuses;
}

}  // namespace zorvane::analytics
