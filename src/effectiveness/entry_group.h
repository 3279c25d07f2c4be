#pragma once

// The Top10 recommendations of one entry outcome: bought on the day, the next day, within three
// days, or never at the buy point. Shows whether the executable picks did better than the rest.

#include "effectiveness/period_stats.h"
#include "effectiveness/return_interval.h"

#include <cstdint>
#include <string>

namespace zorvane::effectiveness {

struct EntryGroup {
  // "当日可买", "次日可买", "3日内可买" or "未触发买点".
  std::string label;
  // Number of Top10 rows in the group (closed or not).
  std::int64_t rows = 0;
  PeriodStats t3;
  PeriodStats t10;
  ReturnInterval t3Interval;
  ReturnInterval t10Interval;

  bool operator==(const EntryGroup&) const = default;
};

}  // namespace zorvane::effectiveness
