#pragma once

// The recommendation history of one stock.

#include "effectiveness/period_stats.h"
#include "effectiveness/shadow_history_record.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zorvane::effectiveness {

struct ShadowHistorySummary {
  std::int64_t count = 0;
  // Best (smallest positive) rank; 0 when there is none.
  int bestRank = 0;
  PeriodStats t3 = PeriodStats::fromReturns("T+3", {});
  PeriodStats t10 = PeriodStats::fromReturns("T+10", {});
  // The newest record.
  std::optional<ShadowHistoryRecord> latest;

  // Newest trade date first (records of one date keep their order).
  static ShadowHistorySummary fromRecords(std::vector<ShadowHistoryRecord> records);

  // "暂无历史闭合记录", or "出现 3 次 · 最佳排名 #2 · T+10 60.00%/+1.23%".
  std::string summary() const;

  bool operator==(const ShadowHistorySummary&) const = default;
};

}  // namespace zorvane::effectiveness
