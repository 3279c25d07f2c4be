#pragma once

// Whether the order of the daily picks carries information: the rank information coefficient of
// one holding horizon, day by day, and how sure its mean is.

#include "effectiveness/return_interval.h"
#include "effectiveness/shadow_history_record.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zorvane::effectiveness {

struct RecordKeys;

struct RankIc {
  // "T+1", "T+3", "T+5" or "T+10".
  std::string title;
  // The dates with a coefficient.
  std::int64_t dates = 0;
  // The mean coefficient (the sum in date order over the dates); none without dates.
  std::optional<double> meanIc;
  // The mean over the standard deviation; none below two dates or without spread.
  std::optional<double> icIr;
  // Percent of dates with a coefficient above 0; none without dates.
  std::optional<double> positiveShare;
  // The mean's interval: `meanLow`/`meanHigh` bound the mean coefficient, with its p-value and
  // significance; the four horizons are judged together. Its win figures mean nothing here.
  ReturnInterval interval;

  // The coefficients of the rows (in their order) for `horizonDays` 1, 3, 5 or 10. Rows with a
  // finite return are grouped by their non-empty trade date; a date with at least five of them
  // gives minus the correlation of their rank positions with their return positions (average
  // positions for ties), unless either list of positions does not vary.
  // `keys`, when given, numbers the dates of the vector the rows point into.
  static RankIc fromRows(std::string title, const std::vector<const ShadowHistoryRecord*>& rows,
                         int horizonDays, const RecordKeys* keys = nullptr);

  bool operator==(const RankIc&) const = default;
};

// The four horizons' coefficients are judged together.
inline constexpr std::size_t rankIcComparisons = 4;

// The ascending 1-based positions of `values`, equal values sharing the mean of their positions.
std::vector<double> _averagePositions(const std::vector<double>& values);

// The Pearson correlation of two lists of equal length; none when either does not vary.
std::optional<double> _pearson(const std::vector<double>& x, const std::vector<double>& y);

}  // namespace zorvane::effectiveness
