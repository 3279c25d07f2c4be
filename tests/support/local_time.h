#pragma once

// Moments given as local wall-clock time, so texts made from them do not depend on the
// machine's time zone.

#include "store/clock.h"

#include <chrono>
#include <ctime>

namespace zorvane::testing {

// Local time from its parts, daylight saving decided by the time zone.
inline store::TimePoint localTime(int year, int month, int day, int hour, int minute,
                                  int second = 0, int micros = 0) {
  std::tm parts{};
  parts.tm_year = year - 1900;
  parts.tm_mon = month - 1;
  parts.tm_mday = day;
  parts.tm_hour = hour;
  parts.tm_min = minute;
  parts.tm_sec = second;
  parts.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&parts)) +
         std::chrono::microseconds(micros);
}

// A clock that always reads `at`.
inline store::Clock fixedClock(store::TimePoint at) {
  return [at] { return at; };
}

}  // namespace zorvane::testing
