#pragma once

// How deep the compounded Top10 curve fell below a peak, and how its days were spread.

#include "effectiveness/curve_day.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zorvane::effectiveness {

struct CurveRisk {
  std::int64_t days = 0;
  // Percent, 0 or below: the deepest fall from a running peak of the compounded wealth.
  double maxDrawdown = 0;
  // The peak's date ("起点" for the start) and the first date of the deepest point; none when
  // the curve never fell below a peak.
  std::optional<std::string> peakDate;
  std::optional<std::string> troughDate;
  // The first date after the trough back at or above that peak.
  std::optional<std::string> recoveredDate;
  double currentDrawdown = 0;
  // Percent of days whose mean was above 0.
  double positiveDayShare = 0;
  std::string bestDate;
  double bestMean = 0;
  std::string worstDate;
  double worstMean = 0;
  std::int64_t longestLosingStreak = 0;

  // Over the days in date order; none without days or when a day's mean is not finite.
  static std::optional<CurveRisk> fromDays(const std::vector<CurveDay>& days);

  // "最大回撤 -x.xx% · 当前回撤 -y.yy%".
  std::string captionText() const;

  bool operator==(const CurveRisk&) const = default;
};

}  // namespace zorvane::effectiveness
