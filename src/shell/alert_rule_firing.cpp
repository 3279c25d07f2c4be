/*
 * Keeps the rising-edge check for the trader's own rules. met_ is carried from one call to the
 * next, while firedOn_ lasts for the whole run.
 */
#include "shell/alert_rule_firing.h"

#include "store/json_values.h"
#include "store/text_formats.h"

namespace zorvane::shell {

std::string AlertRuleFiring::_conditionKey(const store::AlertRule& rule) {
  // Newlines keep the fields from running together. A changed code, kind or threshold gives a new
  // key with no previous state, so the rule cannot fire on that snapshot.
  return rule.id + '\n' + rule.code + '\n' + std::string(store::alertRuleKindKey(rule.kind)) + '\n' +
         store::_realText(rule.threshold);
}

std::vector<analytics::AlertRuleStatus> AlertRuleFiring::next(const snapshot::DashboardSnapshot& snapshot) {
  const std::string today = store::_dateText(snapshot.loadedAt);
  std::vector<analytics::AlertRuleStatus> fired;
  std::map<std::string, bool> met;
  for (analytics::AlertRuleStatus& status : analytics::alertRuleStatuses(snapshot)) {
    const std::string key = _conditionKey(status.rule);
    // Every rule's current state is recorded, fired or not, so the next call compares against this
    // snapshot.
    met[key] = status.met;
    const auto before = met_.find(key);
    // A key missing from the previous snapshot never counts as a rise.
    const bool rose = before != met_.end() && !before->second && status.met;
    const bool live = status.state == analytics::AlertRuleState::met;
    const auto firedDay = firedOn_.find(status.rule.id);
    // Either source blocks a second firing: the status's own flag or this run's record of today's
    // date.
    const bool firedToday =
        status.firedToday || (firedDay != firedOn_.end() && firedDay->second == today);
    if (rose && live && !firedToday) {
      firedOn_[status.rule.id] = today;
      fired.push_back(std::move(status));
    }
  }
  // Replacing the whole map drops the keys of rules this snapshot no longer shows.
  met_ = std::move(met);
  return fired;
}

}  // namespace zorvane::shell
