#pragma once

// One of the trader's own alert rules as kept in "alert_rules.json": a stock, a condition on
// its price or its day's change, and when it last fired.

#include "store/alert_rule_kind.h"
#include "store/clock.h"
#include "store/json_values.h"

#include <optional>
#include <string>
#include <string_view>

namespace zorvane::store {

struct AlertRule {
  // "r1", "r2", …: what edits, deletions and firings find the rule by.
  std::string id;
  std::string code;
  // The name stored with the rule; may be blank (the pool's or the watchlist's name is shown).
  std::string name;
  AlertRuleKind kind = AlertRuleKind::priceAbove;
  // A price for the price kinds; percent units (5 for 5%) for the change kinds.
  double threshold = 0;
  bool enabled = true;
  // "YYYY-MM-DD", the last day the rule is live; empty for no expiry.
  std::string expires;
  std::string note;
  // ISO time of the last firing; empty when it never fired.
  std::string lastFiredAt;
  // The whole rule object as read; keys the program does not know survive a rewrite.
  Json raw = Json::object();

  // Why a rule object cannot be used, in the order the reader checks them.
  enum class Fault { notObject, blankId, badKind, blankCode, badThreshold, badEnabled, badExpiry };

  // The rule of one element of "rules"; a fault when it cannot be used: not an object, a blank
  // "id", a "kind" that is no known key, a blank "code", a "threshold" that is no finite JSON
  // number (or not above 0 for a price kind, below 0 for a change kind), an "enabled" that is
  // neither true, false nor absent, an "expires" that is neither empty nor a date
  // "YYYY-MM-DD". Texts are read as the lenient readers read them (trimmed).
  static std::optional<AlertRule> fromJson(const Json& value, Fault* fault = nullptr);

  // The object to store: a copy of `raw` with the known keys set (new keys in the file's
  // order), unknown keys kept in place.
  Json toJsonPreservingRaw() const;

  // The same rule under another id.
  AlertRule copyWithId(std::string newId) const {
    AlertRule copy = *this;
    copy.id = std::move(newId);
    return copy;
  }

  // "价格上穿 12.30" or "涨幅达到 5.00%".
  std::string conditionText() const;
  // The threshold as the editor and the condition show it: "12.30" or "5.00".
  std::string thresholdText() const;

  // Whether the rule's expiry day lies before `day` ("YYYY-MM-DD"); never without an expiry.
  bool expiredOn(const std::string& day) const;
  // Whether the rule last fired on the local day `day`.
  bool firedOn(const std::string& day) const;
  // The time of the last firing; none when it never fired or the text is no time.
  std::optional<TimePoint> lastFired() const;

  bool operator==(const AlertRule&) const = default;
};

// Whether `text` is a calendar date "YYYY-MM-DD".
bool _isDateOnlyText(std::string_view text);

}  // namespace zorvane::store
