#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace zorvane::store {

// Nanoseconds since 1970 in 128 bits: the system clock's own 64-bit count ends in 1678 and
// 2262, while dates in reports and file times may lie anywhere in the years -999999..999999.
// A system_clock::time_point converts to a TimePoint implicitly; the other way round only
// for times the system clock can hold.
__extension__ typedef __int128 TimeTicks;
using TimePoint =
    std::chrono::time_point<std::chrono::system_clock, std::chrono::duration<TimeTicks, std::nano>>;

// Every rule about "now" reads the time through a Clock, so tests can pin it.
using Clock = std::function<TimePoint()>;

inline Clock systemClock() {
  return [] { return TimePoint(std::chrono::system_clock::now()); };
}

// The moment `seconds` plus `nanoseconds` after 1970-01-01T00:00:00Z.
inline TimePoint _timeFromEpoch(std::int64_t seconds, std::int64_t nanoseconds = 0) {
  return TimePoint(TimePoint::duration(TimeTicks(seconds) * 1'000'000'000 + nanoseconds));
}

// A file's time stamp as the system keeps times: whole microseconds, rounded toward the past (the
// file system's nanoseconds would put a file 500 ns inside a limit that microseconds place on it).
inline TimePoint _fileTime(std::int64_t seconds, std::int64_t nanoseconds) {
  std::int64_t micros = nanoseconds / 1000;
  if (nanoseconds % 1000 < 0) --micros;
  return _timeFromEpoch(seconds, micros * 1000);
}

// Whole seconds since 1970, rounded toward the past.
inline std::int64_t _epochSeconds(TimePoint t) {
  const TimeTicks ticks = t.time_since_epoch().count();
  TimeTicks seconds = ticks / 1'000'000'000;
  if (ticks % 1'000'000'000 < 0) --seconds;
  return static_cast<std::int64_t>(seconds);
}

}  // namespace zorvane::store
