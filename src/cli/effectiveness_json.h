#pragma once

// The statistics of the shadow history in the snapshot document: the effectiveness figures and
// the evidence behind them (intervals, significance, drawdown, decay).

#include "effectiveness/effectiveness_stats.h"
#include "snapshot/dashboard_snapshot.h"
#include "store/json_values.h"

namespace zorvane::cli {

store::Json effectivenessJson(const effectiveness::EffectivenessStats& stats);
store::Json evidenceJson(const snapshot::DashboardSnapshot& snapshot);
// The ranking skill and the net figures; null when the statistics come from the summary report.
store::Json skillJson(const snapshot::DashboardSnapshot& snapshot);

}  // namespace zorvane::cli
