/*
 * Derives views from the history records. Closed T+10 returns are grouped by scan reason to rank
 * factor insights and to compute their intervals, and the strategy settings are hashed into a
 * version label. Both insight views go through _shownInsights, so the insight list and the
 * interval list line up one to one.
 */
#include "effectiveness/effectiveness_views.h"

#include "effectiveness/effectiveness_evidence.h"
#include "store/utf8_char.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <unordered_map>

namespace zorvane::effectiveness {

namespace {

constexpr std::int64_t _minimumInsightSamples = 5;
constexpr std::size_t _insightLimit = 12;

// Orders reals like a total order: -0.0 below 0.0 and NaN above everything.
int _compareReals(double a, double b) {
  const bool nanA = std::isnan(a);
  const bool nanB = std::isnan(b);
  // Two NaNs compare equal; a single NaN is the greater.
  if (nanA || nanB) return nanA == nanB ? 0 : (nanA ? 1 : -1);
  if (a < b) return -1;
  if (a > b) return 1;
  // Reached only when a equals b; for a = -0.0 and b = 0.0 this returns -1.
  if (a == 0 && std::signbit(a) != std::signbit(b)) return std::signbit(a) ? -1 : 1;
  return 0;
}

// Passes on the UTF-16 code units of a UTF-8 text.
template <typename Sink>
void _forEachCodeUnit(std::string_view text, Sink&& sink) {
  std::size_t i = 0;
  while (i < text.size()) {
    const store::Utf8Char c = store::Utf8Char::at(text, i);
    i += c.length;
    const std::uint32_t cp = c.codePoint;
    // Code points above the BMP become a surrogate pair: U+1F600 gives 0xD83D then 0xDE00.
    if (cp >= 0x10000) {
      sink(static_cast<std::uint32_t>(0xD800 + ((cp - 0x10000) >> 10)));
      sink(static_cast<std::uint32_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      sink(cp);
    }
  }
}

}  // namespace

namespace {

// One insight shown and the records (one entry per mention of its reason) that built it.
struct ReasonSamples {
  FactorInsight insight;
  std::vector<const ShadowHistoryRecord*> records;
};

// `index` maps a reason to its slot in `byReason`, keeping reasons in first-met order. Records
// without a T+10 return are skipped, and a reason listed twice in one record adds that record
// twice.
std::vector<ReasonSamples> _shownInsights(const std::vector<ShadowHistoryRecord>& records) {
  std::vector<std::pair<std::string, std::vector<const ShadowHistoryRecord*>>> byReason;
  std::unordered_map<std::string, std::size_t> index;
  for (const auto& record : records) {
    if (!record.hasT10) continue;
    for (const auto& reason : record.scanReasons) {
      auto [it, inserted] = index.try_emplace(reason, byReason.size());
      if (inserted) byReason.emplace_back(reason, std::vector<const ShadowHistoryRecord*>{});
      byReason[it->second].second.push_back(&record);
    }
  }
  std::vector<ReasonSamples> shown;
  for (auto& [reason, rows] : byReason) {
    std::vector<double> returns;
    returns.reserve(rows.size());
    for (const auto* row : rows) returns.push_back(row->t10Return);
    auto insight = FactorInsight::fromReturns(reason, returns);
    if (insight.count >= _minimumInsightSamples) {
      shown.push_back(ReasonSamples{std::move(insight), std::move(rows)});
    }
  }
  // Sorted highest mean first; the stable sort keeps first-met order among equal means, and a NaN
  // mean sorts ahead of every number.
  std::stable_sort(shown.begin(), shown.end(), [](const ReasonSamples& a, const ReasonSamples& b) {
    return _compareReals(a.insight.avgReturn, b.insight.avgReturn) > 0;
  });
  if (shown.size() > _insightLimit) shown.resize(_insightLimit);
  return shown;
}

}  // namespace

std::vector<FactorInsight> _factorInsightsFromRecords(
    const std::vector<ShadowHistoryRecord>& records) {
  std::vector<FactorInsight> insights;
  for (auto& entry : _shownInsights(records)) insights.push_back(std::move(entry.insight));
  return insights;
}

std::vector<ReturnInterval> _factorEvidenceFromRecords(
    const std::vector<ShadowHistoryRecord>& records) {
  const auto shown = _shownInsights(records);
  std::vector<ReturnInterval> intervals;
  intervals.reserve(shown.size());
  for (const auto& entry : shown) {
    // shown.size() is passed as the number of insights judged together. The samples carry no date
    // or code numbers, since no keys are given.
    intervals.push_back(ReturnInterval::fromSamples(_horizonSamples(entry.records, 10), 10, shown.size()));
  }
  return intervals;
}

std::string _strategyVersionText(std::string_view riskStyle, int defaultShadowLimit,
                                 std::string_view reportDate, std::string_view label) {
  std::string joined(riskStyle);
  joined += '|';
  joined += std::to_string(defaultShadowLimit);
  joined += '|';
  joined += reportDate;
  joined += '|';
  joined += label;
  // The hash runs over UTF-16 code units with h = h*33 + unit, masked to 31 bits at each step so
  // it never overflows. For "A|1" the steps give 65, 2269 and 74926, printed "000124AE".
  std::uint64_t h = 0;
  _forEachCodeUnit(joined, [&h](std::uint32_t unit) { h = (h * 33 + unit) & 0x7FFFFFFF; });
  char digits[16];
  std::snprintf(digits, sizeof digits, "%08llX", static_cast<unsigned long long>(h));
  return std::string("shadow-") + digits;
}

}  // namespace zorvane::effectiveness
