#pragma once

#include <chrono>
#include <functional>

namespace zorvane::store {

using TimePoint = std::chrono::system_clock::time_point;

// Every rule about "now" reads the time through a Clock, so tests can pin it.
using Clock = std::function<TimePoint()>;

inline Clock systemClock() {
  return [] { return std::chrono::system_clock::now(); };
}

}  // namespace zorvane::store
