#include "effectiveness/edge_decay.h"

#include "effectiveness/history_statistics.h"
#include "effectiveness/return_interval.h"
#include "store/text_formats.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace zorvane::effectiveness {

EdgeDecay EdgeDecay::fromSamples(const std::vector<ReturnSample>& samples) {
  EdgeDecay decay;
  std::vector<std::string_view> dates;
  std::unordered_set<std::string_view> seen;
  for (const auto& sample : samples) {
    if (seen.insert(sample.date).second) dates.push_back(sample.date);
  }
  std::sort(dates.begin(), dates.end(), [](std::string_view a, std::string_view b) {
    return _compareCodeUnits(a, b) < 0;
  });
  const std::size_t window = std::min(dates.size(), decayWindowDays);
  decay.recentDays = static_cast<std::int64_t>(window);
  if (window == 0) return decay;
  decay.recentStart = std::string(dates[dates.size() - window]);
  const std::unordered_set<std::string_view> recentDates(dates.end() - static_cast<std::ptrdiff_t>(window),
                                                         dates.end());
  std::vector<ReturnSample> recent;
  std::vector<ReturnSample> earlier;
  for (const auto& sample : samples) {
    (recentDates.contains(sample.date) ? recent : earlier).push_back(sample);
  }
  decay.recentCount = static_cast<std::int64_t>(recent.size());
  decay.earlierCount = static_cast<std::int64_t>(earlier.size());
  if (!recent.empty()) decay.recentAvg = _sampleMean(recent);
  if (!earlier.empty()) decay.earlierAvg = _sampleMean(earlier);
  if (recent.size() >= 2 && earlier.size() >= 2) {
    const double diff = *decay.recentAvg - *decay.earlierAvg;
    const double half = intervalZ * std::sqrt(_varianceOfMean(recent, 9) + _varianceOfMean(earlier, 9));
    if (std::isfinite(diff - half) && std::isfinite(diff + half)) {
      decay.diffLow = diff - half;
      decay.diffHigh = diff + half;
    }
  }
  if (decay.recentCount < decayMinimumSamples || decay.earlierCount < decayMinimumSamples ||
      !decay.diffLow) {
    decay.state = "insufficient";
  } else if (*decay.diffHigh < 0) {
    decay.state = "weakening";
  } else if (*decay.diffLow > 0) {
    decay.state = "strengthening";
  } else {
    decay.state = "steady";
  }
  return decay;
}

std::string EdgeDecay::stateText() const {
  if (state == "weakening") return "近期走弱";
  if (state == "strengthening") return "近期走强";
  if (state == "steady") return "近期平稳";
  return "样本不足";
}

std::string EdgeDecay::summaryText() const {
  const auto percent = [](const std::optional<double>& value) {
    return value ? store::formatSignedPercent(*value) : std::string("-");
  };
  return stateText() + "：近" + std::to_string(recentDays) + "个交易日 T+10 均值 " +
         percent(recentAvg) + "（" + std::to_string(recentCount) + " 条），此前 " +
         percent(earlierAvg) + "（" + std::to_string(earlierCount) + " 条），差值95%区间 " +
         percent(diffLow) + "–" + percent(diffHigh);
}

}  // namespace zorvane::effectiveness
