#pragma once

// Views of the effectiveness statistics derived from a dashboard snapshot.

#include "effectiveness/factor_insight.h"
#include "effectiveness/return_interval.h"
#include "effectiveness/shadow_history_summary.h"

#include <string>
#include <string_view>
#include <vector>

namespace zorvane::snapshot {

struct DashboardSnapshot;

// The snapshot's recent history of one stock.
effectiveness::ShadowHistorySummary historyForCode(const DashboardSnapshot& snapshot,
                                                   std::string_view code);

// At most 12 scan reasons with at least 5 closed T+10 samples among the recent records, highest
// mean first (equal means keep the order in which the reasons were first met).
std::vector<effectiveness::FactorInsight> factorInsights(const DashboardSnapshot& snapshot);

// The interval of each factor insight shown (same order), judged together: with m insights a
// mean counts as significant only below the 5 % level divided by m.
std::vector<effectiveness::ReturnInterval> factorEvidence(const DashboardSnapshot& snapshot);

// "shadow-" and 8 upper-case hex digits over risk style, default shadow limit, report date and
// effectiveness label.
std::string strategyVersion(const DashboardSnapshot& snapshot);

}  // namespace zorvane::snapshot
