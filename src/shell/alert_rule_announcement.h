#pragma once

// The desktop notification's texts for the trader's own alert rules that fired, in file order.

#include "analytics/alert_rule_status.h"

#include <QString>

#include <optional>
#include <vector>

namespace zorvane::shell {

struct AlertRuleAnnouncement {
  // "Zorvane：自定义提醒 " + count + " 条".
  QString summary;
  // One rule: "{name} {code} {condition}" and, on the next line, "现价 12.45 · 涨跌幅 +3.20%"
  // and its note. Several: the first three first lines, one per line, and "另有 N 条提醒" when
  // there are more.
  QString body;

  // None when `fired` is empty.
  static std::optional<AlertRuleAnnouncement> of(const std::vector<analytics::AlertRuleStatus>& fired);

  static constexpr int kRulesShown = 3;
};

}  // namespace zorvane::shell
