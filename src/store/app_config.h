#pragma once

// The small user configuration kept in the settings file.

#include "store/json_values.h"

#include <optional>
#include <string>

namespace zorvane::store {

struct AppConfig {
  // Application name under which the Tonghuashun client is opened.
  std::string tonghuashunAppName = "同花顺";
  // Shadow rows shown at first on the shadow pool page, 10 to 50.
  int defaultShadowLimit = 10;
  // "稳健", "均衡" or "进取".
  std::string riskStyle = "稳健";
  // Whether new alerts raise a desktop notification ("desktop_notifications"; on unless the
  // file says false).
  bool desktopNotifications = true;
  // The round-trip trading cost in percent ("round_trip_cost_pct"), 0 to 5; the net figures
  // subtract it from every return.
  double roundTripCostPct = defaultRoundTripCostPct;
  // Whether the trading hours follow the exchange's closure days ("trading_calendar": JSON true
  // turns it on; anything else is off).
  bool tradingCalendar = false;

  static constexpr double defaultRoundTripCostPct = 0.2;

  struct Changes {
    std::optional<std::string> tonghuashunAppName{};
    std::optional<int> defaultShadowLimit{};
    std::optional<std::string> riskStyle{};
    std::optional<bool> desktopNotifications{};
    std::optional<double> roundTripCostPct{};
    std::optional<bool> tradingCalendar{};
  };

  // Lenient; "default_shadow_limit" is rounded (halves away from zero) and clamped to 10..50;
  // "round_trip_cost_pct" goes through `costFromJson`.
  static AppConfig fromJson(const Json& object);
  // {"tonghuashun_app_name", "update_manifest_url" (always ""), "default_shadow_limit",
  // "risk_style"}, then "desktop_notifications": false only when notifications are off, then
  // "round_trip_cost_pct" only when it is not the default, then "trading_calendar": true only
  // when it is on.
  Json toJson() const;

  AppConfig copyWith(const Changes& changes) const;

  // Rounds and clamps a limit read from anywhere to 10..50 (NaN gives 10).
  static int clampShadowLimit(double value);
  // A cost read leniently (a number, or a text by the number grammar) and clamped to 0..5;
  // absent, null, unreadable or not finite gives the default.
  static double costFromJson(const Json& value);

  bool operator==(const AppConfig&) const = default;
};

}  // namespace zorvane::store
