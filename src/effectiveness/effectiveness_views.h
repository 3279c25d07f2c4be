#pragma once

// Views of the effectiveness statistics derived from the recent history records.

#include "effectiveness/factor_insight.h"
#include "effectiveness/return_interval.h"
#include "effectiveness/shadow_history_record.h"

#include <string>
#include <string_view>
#include <vector>

namespace zorvane::effectiveness {

// At most 12 scan reasons with at least 5 closed T+10 samples among the records, highest mean
// first (equal means keep the order in which the reasons were first met).
std::vector<FactorInsight> _factorInsightsFromRecords(const std::vector<ShadowHistoryRecord>& records);

// The interval of each factor insight shown (same order), judged together: with m insights a
// mean counts as significant only below the 5 % level divided by m.
std::vector<ReturnInterval> _factorEvidenceFromRecords(const std::vector<ShadowHistoryRecord>& records);

// "shadow-" and 8 upper-case hex digits over risk style, default shadow limit, report date and
// effectiveness label.
std::string _strategyVersionText(std::string_view riskStyle, int defaultShadowLimit,
                                 std::string_view reportDate, std::string_view label);

}  // namespace zorvane::effectiveness
