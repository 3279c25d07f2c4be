/*
 * Keeps the closure dates as "YYYY-MM-DD" strings and answers questions about days and clock times
 * from them. builtIn seeds the set and the coverage from the constant table, and load starts from
 * builtIn and lets the optional file only add dates or move the coverage later. isClosed and
 * nextTradingDay parse dates through _day and treat weekends as closed whether or not the calendar
 * is on. isTradingTime reads the local clock and checks the closure set only when enabled is set.
 */
#include "store/trading_calendar.h"

#include "store/json_file.h"
#include "store/json_values.h"
#include "store/project_layout.h"

#include <chrono>
#include <ctime>
#include <optional>

namespace zorvane::store {

namespace {

// The weekday closures announced for 2025 and 2026.
constexpr const char* _builtInClosures[] = {
    "2025-01-01", "2025-01-28", "2025-01-29", "2025-01-30", "2025-01-31", "2025-02-03",
    "2025-02-04", "2025-04-04", "2025-05-01", "2025-05-02", "2025-05-05", "2025-06-02",
    "2025-10-01", "2025-10-02", "2025-10-03", "2025-10-06", "2025-10-07", "2025-10-08",
    "2026-01-01", "2026-01-02", "2026-02-16", "2026-02-17", "2026-02-18", "2026-02-19",
    "2026-02-20", "2026-02-23", "2026-04-06", "2026-05-01", "2026-05-04", "2026-05-05",
    "2026-06-19", "2026-09-25", "2026-10-01", "2026-10-02", "2026-10-05", "2026-10-06",
    "2026-10-07",
};
// Compared as text with other dates: with the fixed YYYY-MM-DD width, string order equals calendar
// order.
constexpr const char* _builtInCoverage = "2026-12-31";

// "YYYY-MM-DD" as a calendar day; none for anything else.
std::optional<std::chrono::sys_days> _day(const std::string& text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
    return std::nullopt;
  }
  // Every position except the two dashes must be a digit, so the std::stoi calls below cannot
  // throw.
  for (const std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u}) {
    if (text[i] < '0' || text[i] > '9') {
      return std::nullopt;
    }
  }
  const std::chrono::year_month_day date{std::chrono::year(std::stoi(text.substr(0, 4))),
                                         std::chrono::month(unsigned(std::stoi(text.substr(5, 2)))),
                                         std::chrono::day(unsigned(std::stoi(text.substr(8, 2))))};
  // Rejects well-shaped text that names no real day, such as month 13 or day 31 in a 30-day month.
  if (!date.ok()) {
    return std::nullopt;
  }
  return std::chrono::sys_days(date);
}

std::string _text(std::chrono::sys_days day) {
  const std::chrono::year_month_day date(day);
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", int(date.year()), unsigned(date.month()),
                unsigned(date.day()));
  return buffer;
}

bool _weekend(std::chrono::sys_days day) {
  const std::chrono::weekday weekday(day);
  return weekday == std::chrono::Saturday || weekday == std::chrono::Sunday;
}

}  // namespace

TradingCalendar TradingCalendar::builtIn(bool enabled) {
  TradingCalendar calendar;
  calendar.enabled = enabled;
  calendar.closed.insert(std::begin(_builtInClosures), std::end(_builtInClosures));
  calendar.coversUntil = _builtInCoverage;
  return calendar;
}

TradingCalendar TradingCalendar::load(const std::string& root, bool enabled) {
  // Because load starts from builtIn, a missing or broken file still leaves the built-in closures
  // and coverage.
  TradingCalendar calendar = builtIn(enabled);
  try {
    const Json file =
        _readJsonObject(ProjectLayout(root).tradingCalendarPath(), /*optional=*/true);
    const Json& closed = _field(file, "closed");
    if (closed.is_array()) {
      for (const Json& entry : closed) {
        // Only entries that _day accepts are added, so each bad entry is skipped on its own.
        if (entry.is_string() && _day(entry.get<std::string>())) {
          calendar.closed.insert(entry.get<std::string>());
        }
      }
    }
    const Json& covers = _field(file, "covers_until");
    // The file can extend the coverage but never pull it back before the built-in date.
    if (covers.is_string() && _day(covers.get<std::string>()) &&
        covers.get<std::string>() > calendar.coversUntil) {
      calendar.coversUntil = covers.get<std::string>();
    }
  } catch (const std::exception&) {
    // The file only adds days: a broken one leaves the built-in calendar.
  }
  return calendar;
}

bool TradingCalendar::isClosed(const std::string& date) const {
  const auto day = _day(date);
  // An unparseable date is never a weekend, but it still counts as closed if that exact text is in
  // the set.
  return (day && _weekend(*day)) || closed.contains(date);
}

std::string TradingCalendar::nextTradingDay(const std::string& date) const {
  const auto day = _day(date);
  if (!day) {
    // Unparseable input gives an empty string instead of a date.
    return "";
  }
  // For example, starting from a Friday, Saturday and Sunday are closed, so the loop stops on
  // Monday unless Monday is also listed. After 366 skipped days the loop stops on whatever day it
  // has reached.
  std::chrono::sys_days next = *day + std::chrono::days(1);
  // Closures never run for long; a year is beyond any of them.
  for (int i = 0; i < 366 && isClosed(_text(next)); ++i) {
    next += std::chrono::days(1);
  }
  return _text(next);
}

bool TradingCalendar::isTradingTime(TimePoint time) const {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm local{};
  localtime_r(&seconds, &local);
  // tm_wday 0 and 6 are Sunday and Saturday, so weekends are excluded even with the calendar off.
  if (local.tm_wday == 0 || local.tm_wday == 6) {
    return false;
  }
  if (enabled) {
    char date[16];
    std::strftime(date, sizeof date, "%Y-%m-%d", &local);
    if (closed.contains(date)) {
      return false;
    }
  }
  const int minute = local.tm_hour * 60 + local.tm_min;
  // 570 = 9×60+30, 690 = 11×60+30, 780 = 13×60 and 900 = 15×60. Only whole minutes are compared,
  // so any second within 11:30 or 15:00 still counts.
  return (minute >= 570 && minute <= 690) || (minute >= 780 && minute <= 900);
}

}  // namespace zorvane::store
