#pragma once

// What a trader's own alert rule compares: the price or the day's change, from above or below.

#include <array>
#include <optional>
#include <string_view>

namespace zorvane::store {

enum class AlertRuleKind { priceAbove, priceBelow, changeAbove, changeBelow };

// Every kind in the order the editor offers them.
constexpr std::array<AlertRuleKind, 4> alertRuleKinds() {
  return {AlertRuleKind::priceAbove, AlertRuleKind::priceBelow, AlertRuleKind::changeAbove,
          AlertRuleKind::changeBelow};
}

// The key in alert_rules.json: "price_above", "price_below", "change_above", "change_below".
constexpr std::string_view alertRuleKindKey(AlertRuleKind kind) {
  switch (kind) {
    case AlertRuleKind::priceAbove:
      return "price_above";
    case AlertRuleKind::priceBelow:
      return "price_below";
    case AlertRuleKind::changeAbove:
      return "change_above";
    case AlertRuleKind::changeBelow:
      return "change_below";
  }
  return "price_above";
}

// The label the trader reads: "价格上穿", "价格下穿", "涨幅达到", "跌幅达到".
constexpr std::string_view alertRuleKindLabel(AlertRuleKind kind) {
  switch (kind) {
    case AlertRuleKind::priceAbove:
      return "价格上穿";
    case AlertRuleKind::priceBelow:
      return "价格下穿";
    case AlertRuleKind::changeAbove:
      return "涨幅达到";
    case AlertRuleKind::changeBelow:
      return "跌幅达到";
  }
  return "价格上穿";
}

// The kind whose file key is exactly `key`; none for any other text.
constexpr std::optional<AlertRuleKind> _alertRuleKindOfKey(std::string_view key) {
  for (const AlertRuleKind kind : alertRuleKinds()) {
    if (alertRuleKindKey(kind) == key) return kind;
  }
  return std::nullopt;
}

// The price kinds compare the price with the threshold; the change kinds the day's change in
// percent.
constexpr bool _isPriceKind(AlertRuleKind kind) {
  return kind == AlertRuleKind::priceAbove || kind == AlertRuleKind::priceBelow;
}

}  // namespace zorvane::store
