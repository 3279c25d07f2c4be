/*
 * Builds the win rate and mean return of one horizon either from a JSON summary or from raw
 * returns, writes them back as JSON, and formats them for display, each text falling back to "-"
 * when count is 0.
 */
#include "effectiveness/period_stats.h"

#include "effectiveness/history_statistics.h"
#include "store/text_formats.h"

#include <utility>

namespace zorvane::effectiveness {

PeriodStats PeriodStats::empty() { return PeriodStats{}; }

PeriodStats PeriodStats::fromJson(std::string title, const store::Json& object) {
  PeriodStats stats;
  stats.title = std::move(title);
  stats.count = _roundHalfAway(store::_numberValue(store::_field(object, "count")));
  stats.winRate = store::_numberValue(store::_field(object, "win_rate"));
  stats.avgReturn = store::_numberValue(store::_field(object, "avg_return_pct"));
  return stats;
}

PeriodStats PeriodStats::fromReturns(std::string title, const std::vector<double>& returns) {
  PeriodStats stats;
  stats.title = std::move(title);
  // Returning early keeps count, winRate and avgReturn at 0 instead of dividing by a zero count.
  if (returns.empty()) return stats;
  std::int64_t wins = 0;
  double sum = 0;
  for (double value : returns) {
    if (value > 0) ++wins;
    sum += value;
  }
  const auto count = static_cast<double>(returns.size());
  stats.count = static_cast<std::int64_t>(returns.size());
  // Example: returns 1, -2, 3, 0 give 2 wins of 4, a win rate of 50 and a mean of 0.5; a 0 return
  // counts in the mean but not as a win.
  stats.winRate = static_cast<double>(wins) / count * 100;
  stats.avgReturn = sum / count;
  return stats;
}

store::Json PeriodStats::toJson() const {
  store::Json object = store::Json::object();
  object["title"] = title;
  object["count"] = count;
  object["win_rate"] = winRate;
  object["avg_return"] = avgReturn;
  return object;
}

std::string PeriodStats::avgText() const {
  return count > 0 ? store::formatSignedPercent(avgReturn) : "-";
}

std::string PeriodStats::winText() const {
  return count > 0 ? store::formatNumber(winRate) + "%" : "-";
}

std::string PeriodStats::countText() const {
  return count > 0 ? "样本数 " + std::to_string(count) : "样本数 -";
}

}  // namespace zorvane::effectiveness
