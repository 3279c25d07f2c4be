/*
 * Builds the compounded return curve. The records, or JSON rows reduced to date and T+10 return,
 * are grouped by trade date, and each day's mean T+10 return is compounded onto the running total
 * in date order. The day list then becomes display points capped to the newest equityPointLimit.
 */
#include "effectiveness/equity_series.h"

#include "effectiveness/history_row_fields.h"
#include "effectiveness/history_statistics.h"
#include "effectiveness/rank_window.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>

namespace zorvane::effectiveness {

std::vector<EquityPoint> _equitySeriesFromRows(const std::vector<store::Json>& rows) {
  std::vector<ShadowHistoryRecord> records;
  records.reserve(rows.size());
  for (const auto& row : rows) {
    // Only the date and the T+10 return matter here; the rank is not consulted.
    const HistoryRowFields<JsonRowAccess> fields(&row);
    ShadowHistoryRecord record;
    fields.tradeDateInto(record.tradeDate);
    const auto value = fields.outcomeReturn("10d");
    record.hasT10 = value.has_value();
    record.t10Return = value.value_or(0.0);
    records.push_back(std::move(record));
  }
  return _equitySeriesFromRecords(records);
}

std::vector<CurveDay> _curveDaysFromRecords(const std::vector<ShadowHistoryRecord>& rows,
                                            bool top10Only) {
  struct Day {
    std::string_view date;
    double sum = 0;
    std::int64_t rows = 0;
  };
  std::vector<Day> days;
  std::unordered_map<std::string_view, std::size_t> index;
  // `last` caches the index of the day just used, so a run of rows of one date skips the hash
  // lookup; a date met again later still finds its day through `index`.
  std::size_t last = 0;  // rows of one date tend to come together
  for (const auto& row : rows) {
    if (row.tradeDate.empty() || !row.hasT10) continue;
    if (top10Only && !top10Ranks.contains(row.rank)) continue;
    if (days.empty() || days[last].date != row.tradeDate) {
      // The string_view keys point into the records' tradeDate strings, so the records must stay
      // unchanged until the dates are copied into CurveDay below.
      auto [it, inserted] = index.try_emplace(row.tradeDate, days.size());
      if (inserted) days.push_back(Day{row.tradeDate});
      last = it->second;
    }
    auto& day = days[last];
    day.sum += row.t10Return;
    ++day.rows;
  }
  // Dates are unique after grouping, so the unstable sort gives one fixed order.
  std::sort(days.begin(), days.end(),
            [](const Day& a, const Day& b) { return _compareCodeUnits(a.date, b.date) < 0; });

  std::vector<CurveDay> curve;
  curve.reserve(days.size());
  double cumulative = 0;
  for (const auto& day : days) {
    // Every day holds at least one row, so the division never sees zero.
    const double mean = day.sum / static_cast<double>(day.rows);
    // Compounding in percent: a running 10 and a day mean of -5 give (1.10 × 0.95 − 1) × 100 =
    // 4.5.
    cumulative = ((cumulative / 100 + 1) * (mean / 100 + 1) - 1) * 100;
    curve.push_back(CurveDay{std::string(day.date), mean, day.rows, cumulative});
  }
  return curve;
}

std::vector<EquityPoint> _equitySeriesFromRecords(const std::vector<ShadowHistoryRecord>& rows,
                                                  bool top10Only) {
  return _equitySeriesFromDays(_curveDaysFromRecords(rows, top10Only));
}

std::vector<EquityPoint> _equitySeriesFromDays(const std::vector<CurveDay>& days) {
  std::vector<EquityPoint> points;
  points.reserve(days.size() + 1);
  points.push_back(EquityPoint{"起点", 0.0});
  for (const auto& day : days) points.push_back(EquityPoint{day.date, day.value});
  // The cap counts the "起点" point too: 100 days give 101 points, the oldest 21 are erased, and the
  // start point goes with them.
  if (points.size() > equityPointLimit) {
    points.erase(points.begin(), points.end() - static_cast<std::ptrdiff_t>(equityPointLimit));
  }
  return points;
}

}  // namespace zorvane::effectiveness
