#pragma once

// How the recommendations of one rank layer fared.

#include "effectiveness/period_stats.h"

#include <string>

namespace zorvane::effectiveness {

struct LayerStats {
  // "Top1-3", "Top4-10" or "Top11-20".
  std::string label;
  PeriodStats t3;
  PeriodStats t10;

  bool operator==(const LayerStats&) const = default;
};

}  // namespace zorvane::effectiveness
