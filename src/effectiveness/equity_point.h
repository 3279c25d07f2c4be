#pragma once

// One point of the compounded return curve.

#include <string>

namespace zorvane::effectiveness {

struct EquityPoint {
  // A trade date, or "起点" for the starting point.
  std::string label;
  // Cumulative return in percent up to and including that date.
  double value = 0;

  bool operator==(const EquityPoint&) const = default;
};

}  // namespace zorvane::effectiveness
