#pragma once

// Execution signals of the shadow pool and the counts the dashboard's metric strip shows.

#include "analytics/execution_signal.h"
#include "snapshot/dashboard_snapshot.h"
#include "store/shadow_row.h"

#include <vector>

namespace zorvane::analytics {

// The signal of one shadow row: its reference buy point as zone top and bottom, its
// invalidation price, its no-chase line and its current price.
ExecutionSignal _shadowSignal(const store::ShadowRow& row);

// The first ten rows of the pool, in pool order (fewer when the pool is shorter).
std::vector<store::ShadowRow> shadowTopRows(const snapshot::DashboardSnapshot& snapshot);

// Top-ten rows in the "买点内" state.
int shadowInEntryCount(const snapshot::DashboardSnapshot& snapshot);
// Top-ten rows in the "等回踩" or "低于买点" state.
int shadowWaitCount(const snapshot::DashboardSnapshot& snapshot);
// Top-ten rows in the "已追高" or "已失效" state or carrying anomaly flags (each row once).
int shadowRiskCount(const snapshot::DashboardSnapshot& snapshot);

}  // namespace zorvane::analytics
