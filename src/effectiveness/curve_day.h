#pragma once

// One day of the compounded Top10 T+10 curve, uncut: what the crosshair and the drawdown read.

#include <cstdint>
#include <string>

namespace zorvane::effectiveness {

struct CurveDay {
  std::string date;
  // Mean T+10 return of the day's rows, in percent.
  double mean = 0;
  std::int64_t rows = 0;
  // Cumulative compounded return up to and including the day, in percent.
  double value = 0;

  bool operator==(const CurveDay&) const = default;
};

}  // namespace zorvane::effectiveness
