#pragma once

// The compounded return curve of the daily Top10 baskets, each held ten trading days.

#include "effectiveness/curve_day.h"
#include "effectiveness/equity_point.h"
#include "effectiveness/shadow_history_record.h"
#include "store/json_values.h"

#include <vector>

namespace zorvane::effectiveness {

// At most this many points are kept (the newest).
inline constexpr std::size_t equityPointLimit = 80;

// Oldest first: ("起点", 0) then one point per trade date with a T+10 return, each day's mean
// compounded onto the previous value.
std::vector<EquityPoint> _equitySeriesFromRows(const std::vector<store::Json>& rows);
// The same over records; with `top10Only` only those of rank 1 to 10 count.
std::vector<EquityPoint> _equitySeriesFromRecords(const std::vector<ShadowHistoryRecord>& rows,
                                                  bool top10Only = false);
// The points of curve days (see _curveDaysFromRecords).
std::vector<EquityPoint> _equitySeriesFromDays(const std::vector<CurveDay>& days);

// Every day of the curve, uncut, oldest first: the records with a trade date and a T+10 return
// grouped by date (dates in text order), each day's mean compounded onto the previous value.
std::vector<CurveDay> _curveDaysFromRecords(const std::vector<ShadowHistoryRecord>& rows,
                                            bool top10Only = false);

}  // namespace zorvane::effectiveness
