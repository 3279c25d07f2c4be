/*
 * Condenses one stock's records into a count, the best rank, T+3 and T+10 return statistics and
 * the newest record, then renders them as a one-line summary.
 */
#include "effectiveness/shadow_history_summary.h"

#include "effectiveness/history_statistics.h"
#include "store/text_formats.h"

#include <algorithm>

namespace zorvane::effectiveness {

ShadowHistorySummary ShadowHistorySummary::fromRecords(std::vector<ShadowHistoryRecord> records) {
  ShadowHistorySummary summary;
  if (records.empty()) return summary;
  // Sorts newest trade date first by code units, so front() is the latest record; the stable sort
  // keeps rows of one date in input order.
  std::stable_sort(records.begin(), records.end(),
                   [](const ShadowHistoryRecord& a, const ShadowHistoryRecord& b) {
                     return _compareCodeUnits(a.tradeDate, b.tradeDate) > 0;
                   });
  summary.count = static_cast<std::int64_t>(records.size());
  // 999 means no positive rank has been seen; ranks of 0 or below are ignored, so ranks {0, 3, 2}
  // give 2.
  int best = 999;
  std::vector<double> t3;
  std::vector<double> t10;
  for (const auto& record : records) {
    if (record.rank > 0 && record.rank < best) best = record.rank;
    if (record.hasT3) t3.push_back(record.t3Return);
    if (record.hasT10) t10.push_back(record.t10Return);
  }
  summary.bestRank = best == 999 ? 0 : best;
  summary.t3 = PeriodStats::fromReturns("T+3", t3);
  summary.t10 = PeriodStats::fromReturns("T+10", t10);
  summary.latest = std::move(records.front());
  return summary;
}

std::string ShadowHistorySummary::summary() const {
  // With no T+10 returns, a dash takes the place of the average.
  if (count < 1) return "暂无历史闭合记录";
  return "出现 " + std::to_string(count) + " 次 · 最佳排名 #" + std::to_string(bestRank) +
         " · T+10 " + t10.winText() + "/" +
         (t10.count > 0 ? store::formatSignedPercent(t10.avgReturn) : std::string("-"));
}

}  // namespace zorvane::effectiveness
