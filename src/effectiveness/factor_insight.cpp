#include "effectiveness/factor_insight.h"

#include <utility>

namespace zorvane::effectiveness {

FactorInsight FactorInsight::fromReturns(std::string reason, const std::vector<double>& returns) {
  FactorInsight insight;
  insight.reason = std::move(reason);
  insight.count = static_cast<std::int64_t>(returns.size());
  if (!returns.empty()) {
    std::int64_t wins = 0;
    double sum = 0;
    for (double value : returns) {
      if (value > 0) ++wins;
      sum += value;
    }
    const auto count = static_cast<double>(returns.size());
    insight.winRate = static_cast<double>(wins) / count * 100;
    insight.avgReturn = sum / count;
  }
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
