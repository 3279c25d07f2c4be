#pragma once

// How old the latest report is, whether the A-share market is trading, which input files exist,
// and which problems the user should know about.

#include "analytics/data_source_health_row.h"
#include "analytics/system_issue.h"
#include "snapshot/dashboard_snapshot.h"
#include "store/clock.h"

#include <optional>
#include <string>
#include <vector>

namespace zorvane::analytics {

// The shadow report's "generated_at" (the formal report's when that is "-"), parsed; none when
// missing or unparseable.
std::optional<store::TimePoint> dataGeneratedAt(const snapshot::DashboardSnapshot& snapshot);

// The same source text shortened for display ("2024-05-06 14:35", or "-").
std::string displayDataTime(const snapshot::DashboardSnapshot& snapshot);

// From the generation time to the snapshot's load time; none without a generation time.
std::optional<store::TimePoint::duration> reportAge(const snapshot::DashboardSnapshot& snapshot);

// The report is 30 whole minutes old or older.
bool reportStale(const snapshot::DashboardSnapshot& snapshot);

// "报告时间未知", "刚刚更新", "N分钟前", "N小时前" or "N天前".
std::string reportAgeLabel(const snapshot::DashboardSnapshot& snapshot);

// "A股开盘中" from 09:30 to 15:00 (clock time of the load only), else "A股休市". With the
// exchange calendar on: "A股休市" on weekends and closure days, "午间休市" from 11:31 to 12:59,
// otherwise the clock rule.
std::string marketState(const snapshot::DashboardSnapshot& snapshot);

// A-share continuous trading: Monday to Friday, 09:30-11:30 and 13:00-15:00 local time, both
// end minutes included; seconds are ignored; no holiday calendar.
bool _isAshareTradingTime(store::TimePoint time);

// The seven input files in fixed order, checked on the file system now.
std::vector<DataSourceHealthRow> dataSourceHealthRows(const snapshot::DashboardSnapshot& snapshot);

// Empty pool, unhealthy pipeline, stale report, a damaged own file, alert rules the read
// skipped, no review samples, a
// calendar (when on) that does not cover the day of the load; or one all-clear entry.
std::vector<SystemIssue> systemIssues(const snapshot::DashboardSnapshot& snapshot);

}  // namespace zorvane::analytics
