#pragma once

// How much the daily Top10 list changes from one trade date to the next: the share of its codes
// that were not on the list the date before.

#include "effectiveness/shadow_history_record.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zorvane::effectiveness {

struct RecordKeys;

struct ListTurnover {
  // Pairs of neighbouring dates (dates in text order; dates without a code left out).
  std::int64_t pairs = 0;
  // Percent of the later date's codes that the earlier date did not have: the mean over every
  // pair, over the last `recentPairs` pairs, and of the last pair; none without pairs.
  std::optional<double> avgNewShare;
  std::optional<double> recentNewShare;
  std::optional<double> latestNewShare;
  // The later date of the last pair; "" without pairs.
  std::string latestDate;

  static constexpr std::size_t recentPairs = 20;

  // From the rows (whatever their returns): per non-empty trade date the set of its non-empty
  // codes. `keys`, when given, numbers the dates and codes of the vector the rows point into.
  static ListTurnover fromRows(const std::vector<const ShadowHistoryRecord*>& rows,
                               const RecordKeys* keys = nullptr);

  bool operator==(const ListTurnover&) const = default;
};

}  // namespace zorvane::effectiveness
