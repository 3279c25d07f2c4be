#pragma once

// The trader's own alert rules as one read of "alert_rules.json" found them: the usable rules
// in file order and how many were skipped.

#include "store/alert_rule.h"

#include <cstddef>
#include <string>
#include <vector>

namespace zorvane::store {

struct AlertRuleList {
  std::vector<AlertRule> rules;
  // Elements of "rules" that could not be used (see AlertRule::fromJson), and rules whose id an
  // earlier rule already has.
  std::size_t skipped = 0;

  // Reads the "rules" of a decoded document leniently: never fails; anything that is not an
  // array of rules gives no rules.
  static AlertRuleList fromJson(const Json& document);

  // The rule with `id`; null when there is none.
  const AlertRule* find(const std::string& id) const;

  bool operator==(const AlertRuleList&) const = default;
};

// The rules of the project folder `root`. A missing file gives no rules; a file that cannot be
// decoded, or whose top level is no object, also gives none (the load reports it as a damaged
// own file).
AlertRuleList _loadAlertRules(const std::string& root);

// "r" and the smallest positive integer that no element of `rules` (usable or not) has as its
// "id".
std::string _nextAlertRuleId(const Json& rules);

}  // namespace zorvane::store
