#include "effectiveness/factor_insight.h"

#include "effectiveness/period_stats.h"

#include <utility>

namespace zorvane::effectiveness {

FactorInsight FactorInsight::fromReturns(std::string reason, const std::vector<double>& returns) {
  FactorInsight insight;
  insight.reason = std::move(reason);
  // Same count, win rate and mean as a holding horizon's statistics.
  const PeriodStats stats = PeriodStats::fromReturns({}, returns);
  insight.count = stats.count;
  insight.winRate = stats.winRate;
  insight.avgReturn = stats.avgReturn;
  if (insight.count < 10) {
    insight.suggestion = "样本偏少";
  } else if (insight.avgReturn > 1.2 && insight.winRate >= 55) {
    insight.suggestion = "建议加权";
  } else if (insight.avgReturn < -1 || insight.winRate < 45) {
    insight.suggestion = "建议降权";
  } else {
    insight.suggestion = "保持观察";
  }
  return insight;
}

}  // namespace zorvane::effectiveness
