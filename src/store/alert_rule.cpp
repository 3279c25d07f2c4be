#include "store/alert_rule.h"

#include "store/text_formats.h"

#include <cmath>

namespace zorvane::store {

namespace {

std::optional<AlertRule> _refused(AlertRule::Fault* out, AlertRule::Fault fault) {
  if (out != nullptr) *out = fault;
  return std::nullopt;
}

bool _thresholdFits(AlertRuleKind kind, double threshold) {
  if (!std::isfinite(threshold)) return false;
  return _isPriceKind(kind) ? threshold > 0 : threshold >= 0;
}

}  // namespace

bool _isDateOnlyText(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i != 4 && i != 7 && (text[i] < '0' || text[i] > '9')) return false;
  }
  // The date parser refuses a month 13 or a 30 February.
  return _parseDateTime(text).has_value();
}

std::optional<AlertRule> AlertRule::fromJson(const Json& value, Fault* fault) {
  if (!value.is_object()) return _refused(fault, Fault::notObject);
  AlertRule rule;
  rule.id = _stringValue(_field(value, "id"));
  if (rule.id.empty()) return _refused(fault, Fault::blankId);
  const Json& kind = _field(value, "kind");
  const std::optional<AlertRuleKind> known =
      kind.is_string() ? _alertRuleKindOfKey(kind.get<std::string>()) : std::nullopt;
  if (!known) return _refused(fault, Fault::badKind);
  rule.kind = *known;
  rule.code = _stringValue(_field(value, "code"));
  if (rule.code.empty()) return _refused(fault, Fault::blankCode);
  // Only a JSON number: a text, even one that reads as a number, is no threshold, and a number
  // kept as its text (beyond the doubles) is not finite.
  const Json& threshold = _field(value, "threshold");
  if (!threshold.is_number() || !_thresholdFits(rule.kind, threshold.get<double>())) {
    return _refused(fault, Fault::badThreshold);
  }
  rule.threshold = threshold.get<double>();
  const Json& enabled = _field(value, "enabled");
  if (!enabled.is_null() && !enabled.is_boolean()) return _refused(fault, Fault::badEnabled);
  rule.enabled = enabled.is_null() || enabled.get<bool>();
  rule.expires = _stringValue(_field(value, "expires"));
  if (!rule.expires.empty() && !_isDateOnlyText(rule.expires)) {
    return _refused(fault, Fault::badExpiry);
  }
  rule.name = _stringValue(_field(value, "name"));
  rule.note = _stringValue(_field(value, "note"));
  rule.lastFiredAt = _stringValue(_field(value, "last_fired_at"));
  rule.raw = value;
  return rule;
}

Json AlertRule::toJsonPreservingRaw() const {
  // Setting an existing key keeps its place in the ordered object; a new key goes to the end.
  Json out = _mapValue(raw);
  out["id"] = id;
  out["code"] = code;
  out["name"] = name;
  out["kind"] = std::string(alertRuleKindKey(kind));
  out["threshold"] = threshold;
  out["enabled"] = enabled;
  out["expires"] = expires;
  out["note"] = note;
  out["last_fired_at"] = lastFiredAt;
  return out;
}

std::string AlertRule::thresholdText() const { return formatFixed(threshold, 2); }

std::string AlertRule::conditionText() const {
  return std::string(alertRuleKindLabel(kind)) + " " + thresholdText() +
         (_isPriceKind(kind) ? "" : "%");
}

bool AlertRule::expiredOn(const std::string& day) const {
  // Both are "YYYY-MM-DD": their text order is their date order.
  return !expires.empty() && day > expires;
}

std::optional<TimePoint> AlertRule::lastFired() const { return _parseDateTime(lastFiredAt); }

bool AlertRule::firedOn(const std::string& day) const {
  const std::optional<TimePoint> fired = lastFired();
  return fired && _dateText(*fired) == day;
}

}  // namespace zorvane::store
