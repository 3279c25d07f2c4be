/*
 * Reads, writes and edits the user configuration. fromJson passes each key through a lenient
 * reader into a bounded value; clampShadowLimit and costFromJson hold the ranges. toJson writes
 * the optional keys only when they differ from their defaults, and copyWith overrides only the
 * fields a Changes sets.
 */
#include "store/app_config.h"

#include "store/lenient_scalar.h"

#include <algorithm>
#include <cmath>

namespace zorvane::store {

namespace {

// Off only for false, the number 0 or the text "false" / "0"; anything else (absent included)
// keeps notifications on.
bool _notificationsFlag(const Json& value) {
  if (value.is_boolean()) return value.get<bool>();
  // Any nonzero number keeps notifications on: 1, -3 and 0.5 all do.
  if (value.is_number()) return _numberValue(value) != 0;
  if (value.is_string()) {
    const std::string text = _stringValue(value);
    return text != "false" && text != "0";
  }
  return true;
}

}  // namespace

int AppConfig::clampShadowLimit(double value) {
  // NaN (the text "NaN" reads as a number) is no limit at all: the default.
  if (std::isnan(value)) return 10;
  // Worked: 9.5 rounds to 10 and stays; 50.5 rounds to 51 and is clamped to 50; 27.4 gives 27.
  // Infinities fall under 10 or over 50, so the cast only ever sees 10 to 50.
  const double rounded = std::round(value);  // halves away from zero
  if (rounded < 10) return 10;
  if (rounded > 50) return 50;
  return static_cast<int>(rounded);
}

double AppConfig::costFromJson(const Json& value) {
  std::string containerText;
  // A text in the number grammar counts as well. An infinite value gives the default instead of
  // being pinned to 0 or 5 by the clamp, and 7 becomes 5.
  const std::optional<double> cost = _optionalNumberOf(_scalarOf(value, containerText));
  if (!cost || !std::isfinite(*cost)) return defaultRoundTripCostPct;
  return std::clamp(*cost, 0.0, 5.0);
}

AppConfig AppConfig::fromJson(const Json& value) {
  const Json& object = _mapValue(value);
  AppConfig config;
  // An empty object keeps every default without reading any key.
  if (object.empty()) return config;
  config.tonghuashunAppName = _stringValue(_field(object, "tonghuashun_app_name"), "同花顺");
  const Json& limit = _field(object, "default_shadow_limit");
  // An absent limit is read as 10; any other value goes through _numberValue and then the clamp.
  config.defaultShadowLimit = clampShadowLimit(limit.is_null() ? 10.0 : _numberValue(limit));
  config.riskStyle = _stringValue(_field(object, "risk_style"), "稳健");
  config.desktopNotifications = _notificationsFlag(_field(object, "desktop_notifications"));
  config.roundTripCostPct = costFromJson(_field(object, "round_trip_cost_pct"));
  const Json& calendar = _field(object, "trading_calendar");
  config.tradingCalendar = calendar.is_boolean() && calendar.get<bool>();
  return config;
}

Json AppConfig::toJson() const {
  Json out = Json::object();
  out["tonghuashun_app_name"] = tonghuashunAppName;
  out["update_manifest_url"] = "";
  out["default_shadow_limit"] = defaultShadowLimit;
  out["risk_style"] = riskStyle;
  if (!desktopNotifications) out["desktop_notifications"] = false;
  if (roundTripCostPct != defaultRoundTripCostPct) out["round_trip_cost_pct"] = roundTripCostPct;
  if (tradingCalendar) out["trading_calendar"] = true;
  return out;
}

AppConfig AppConfig::copyWith(const Changes& changes) const {
  AppConfig config = *this;
  if (changes.tonghuashunAppName) config.tonghuashunAppName = *changes.tonghuashunAppName;
  if (changes.defaultShadowLimit) config.defaultShadowLimit = *changes.defaultShadowLimit;
  if (changes.riskStyle) config.riskStyle = *changes.riskStyle;
  if (changes.desktopNotifications) config.desktopNotifications = *changes.desktopNotifications;
  if (changes.roundTripCostPct) config.roundTripCostPct = *changes.roundTripCostPct;
  if (changes.tradingCalendar) config.tradingCalendar = *changes.tradingCalendar;
  return config;
}

}  // namespace zorvane::store
