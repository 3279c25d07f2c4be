/*
 * Turns the returns of the stocks one scan reason picked into a count, win rate and mean return,
 * then into a verdict and its shown text. The figures come from PeriodStats, and the verdict
 * follows from them.
 */
#include "effectiveness/factor_insight.h"

#include "effectiveness/period_stats.h"

#include <utility>

namespace zorvane::effectiveness {

namespace {

const char* _suggestionText(FactorInsight::Verdict verdict) {
  switch (verdict) {
    case FactorInsight::Verdict::fewSamples: return "样本偏少";
    case FactorInsight::Verdict::raiseWeight: return "建议加权";
    case FactorInsight::Verdict::lowerWeight: return "建议降权";
    case FactorInsight::Verdict::keepWatching: return "保持观察";
  }
  // Reached only by a value outside the four enumerators.
  return "保持观察";
}

}  // namespace

FactorInsight FactorInsight::fromReturns(std::string reason, const std::vector<double>& returns) {
  FactorInsight insight;
  insight.reason = std::move(reason);
  // Same count, win rate and mean as a holding horizon's statistics.
  const PeriodStats stats = PeriodStats::fromReturns({}, returns);
  insight.count = stats.count;
  insight.winRate = stats.winRate;
  insight.avgReturn = stats.avgReturn;
  // The tests run in order, so too few samples outrank every other case. For example, 12 returns
  // averaging 1.5 with a win rate of 60 give raiseWeight, while a mean of 0.5 at 50 gives
  // keepWatching.
  if (insight.count < 10) {
    insight.verdict = Verdict::fewSamples;
  } else if (insight.avgReturn > 1.2 && insight.winRate >= 55) {
    insight.verdict = Verdict::raiseWeight;
  } else if (insight.avgReturn < -1 || insight.winRate < 45) {
    insight.verdict = Verdict::lowerWeight;
  } else {
    insight.verdict = Verdict::keepWatching;
  }
  insight.suggestion = _suggestionText(insight.verdict);
  return insight;
}

}  // namespace zorvane::effectiveness
