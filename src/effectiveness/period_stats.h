#pragma once

// Win rate and mean return of one holding horizon.

#include "store/json_values.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zorvane::effectiveness {

struct PeriodStats {
  // "T+1", "T+3", "T+5" or "T+10"; "-" in the empty statistics.
  std::string title = "-";
  // Number of closed samples.
  std::int64_t count = 0;
  // Percent of samples with a return strictly above 0 (0..100).
  double winRate = 0;
  // Mean return in percent.
  double avgReturn = 0;

  // Title "-" and all numbers 0.
  static PeriodStats empty();
  // "count" (rounded), "win_rate", "avg_return_pct", each read leniently.
  static PeriodStats fromJson(std::string title, const store::Json& object);
  // Count, share of returns above 0 and mean of `returns`; an empty list gives zeros.
  static PeriodStats fromReturns(std::string title, const std::vector<double>& returns);

  // {"title", "count", "win_rate", "avg_return"} in this order.
  store::Json toJson() const;

  // Signed percent of the mean, "-" without samples.
  std::string avgText() const;
  // Win rate with two decimals and "%", "-" without samples (a win rate of 0 reads "-%").
  std::string winText() const;
  // "样本数 <count>", or "样本数 -" without samples.
  std::string countText() const;

  bool operator==(const PeriodStats&) const = default;
};

}  // namespace zorvane::effectiveness
