/*
 * Turns a decoded "alert_rules.json" into an AlertRuleList in file order, finds a rule by id and
 * picks a fresh id. Each element is checked by AlertRule::fromJson, and then by id.
 */
#include "store/alert_rule_list.h"

#include "store/json_file.h"
#include "store/project_layout.h"

#include <exception>
#include <set>

namespace zorvane::store {

AlertRuleList AlertRuleList::fromJson(const Json& document) {
  AlertRuleList list;
  std::set<std::string> ids;
  for (const Json& element : _listValue(_field(document, "rules"))) {
    std::optional<AlertRule> rule = AlertRule::fromJson(element);
    // The duplicate check runs only after the rule has parsed. With two usable "r1" entries, the
    // first is kept and the second adds 1 to skipped.
    if (!rule || !ids.insert(rule->id).second) {
      ++list.skipped;
      continue;
    }
    list.rules.push_back(std::move(*rule));
  }
  return list;
}

const AlertRule* AlertRuleList::find(const std::string& id) const {
  for (const AlertRule& rule : rules) {
    if (rule.id == id) return &rule;
  }
  return nullptr;
}

AlertRuleList _loadAlertRules(const std::string& root) {
  try {
    return AlertRuleList::fromJson(
        _readJsonObject(ProjectLayout(root).alertRulesPath(), /*optional=*/true, NumberTexts::Kept));
  } catch (const std::exception&) {
    // The load's own-file check reports the damage; the rules are simply absent until then.
    return {};
  }
}

std::string _nextAlertRuleId(const Json& rules) {
  std::set<std::string> taken;
  for (const Json& element : _listValue(rules)) {
    taken.insert(_stringValue(_field(element, "id")));
  }
  // Counts up from 1 and stops at the first gap. With "r1", "r2" and "r4" taken, it returns "r3".
  for (std::size_t n = 1;; ++n) {
    std::string id = "r" + std::to_string(n);
    if (taken.count(id) == 0) return id;
  }
}

}  // namespace zorvane::store
