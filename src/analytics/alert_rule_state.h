#pragma once

// Where one of the trader's own alert rules stands in a snapshot.

#include <string_view>

namespace zorvane::analytics {

enum class AlertRuleState { waiting, met, disabled, expired, noQuote };

// "未触发", "已满足", "已停用", "已过期" or "无行情".
constexpr std::string_view alertRuleStateText(AlertRuleState state) {
  switch (state) {
    case AlertRuleState::waiting:
      return "未触发";
    case AlertRuleState::met:
      return "已满足";
    case AlertRuleState::disabled:
      return "已停用";
    case AlertRuleState::expired:
      return "已过期";
    case AlertRuleState::noQuote:
      return "无行情";
  }
  return "未触发";
}

}  // namespace zorvane::analytics
