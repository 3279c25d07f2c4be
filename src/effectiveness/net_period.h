#pragma once

// The figures of one holding horizon after the round-trip trading cost: what is left of the
// edge once commission, stamp duty and slippage are paid.

#include "effectiveness/period_stats.h"
#include "effectiveness/return_interval.h"

namespace zorvane::effectiveness {

struct NetPeriod {
  // The period statistics of the known returns less the cost, in the same order; titled as the
  // period ("T+1", "T+3", "T+5", "T+10").
  PeriodStats net;
  // Their interval, judged alone.
  ReturnInterval netInterval;

  bool operator==(const NetPeriod&) const = default;
};

}  // namespace zorvane::effectiveness
