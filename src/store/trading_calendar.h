#pragma once

// The exchange's closure days (Shanghai and Shenzhen): weekday closures built in as announced,
// extended by an optional data-cache/app/trading_calendar.json
// {"closed": ["YYYY-MM-DD", …], "covers_until": "YYYY-MM-DD"} (only dates are read; a bad entry is
// skipped). Whether the window follows it is the user's choice ("trading_calendar" in the
// configuration); without it the trading hours look at the clock only.

#include "store/clock.h"

#include <set>
#include <string>

namespace zorvane::store {

struct TradingCalendar {
  // The user turned the calendar on.
  bool enabled = false;
  // Weekday closure days, "YYYY-MM-DD".
  std::set<std::string> closed;
  // The last date the closure days are known for.
  std::string coversUntil;

  // The built-in closure days, with the file's added when `root`'s calendar file reads.
  static TradingCalendar load(const std::string& root, bool enabled);
  static TradingCalendar builtIn(bool enabled = false);

  // A weekend or a closure day (judged whether or not the calendar is on).
  bool isClosed(const std::string& date) const;
  // The days up to `coversUntil` are known.
  bool covers(const std::string& date) const { return date <= coversUntil; }
  // The first day after `date` that is not closed.
  std::string nextTradingDay(const std::string& date) const;
  // The A-share trading hours (weekdays 09:30–11:30 and 13:00–15:00) at local time `time`,
  // and, with the calendar on, not on a closure day.
  bool isTradingTime(TimePoint time) const;

  bool operator==(const TradingCalendar&) const = default;
};

}  // namespace zorvane::store
