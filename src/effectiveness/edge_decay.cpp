/*
 * Splits return samples at the last few trade dates into recent and earlier groups, compares their
 * means with an interval on the difference, and labels the edge weakening, strengthening, steady
 * or insufficient. stateText and summaryText only read what fromSamples filled in.
 */
#include "effectiveness/edge_decay.h"

#include "effectiveness/history_statistics.h"
#include "effectiveness/return_interval.h"
#include "store/text_formats.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace zorvane::effectiveness {

EdgeDecay EdgeDecay::fromSamples(const std::vector<ReturnSample>& samples) {
  EdgeDecay decay;
  const SampleClusters clusters = SampleClusters::of(samples);
  std::vector<char> present(clusters.dateCount, 0);
  for (const std::uint32_t date : clusters.date) present[date] = 1;
  std::vector<std::uint32_t> dates;  // the dates present, in date order
  for (std::uint32_t date = 0; date < clusters.dateCount; ++date) {
    if (present[date]) dates.push_back(date);
  }
  // With fewer dates than decayWindowDays, every date is recent and earlier stays empty, so the
  // state ends up insufficient.
  const std::size_t window = std::min(dates.size(), decayWindowDays);
  decay.recentDays = static_cast<std::int64_t>(window);
  if (window == 0) return decay;
  // Date ids run in date order, so a sample is recent when its id is at least this one.
  const std::uint32_t firstRecent = dates[dates.size() - window];
  decay.recentStart = std::string(clusters.dateText[firstRecent]);
  std::vector<ReturnSample> recent;
  std::vector<ReturnSample> earlier;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    (clusters.date[i] >= firstRecent ? recent : earlier).push_back(samples[i]);
  }
  decay.recentCount = static_cast<std::int64_t>(recent.size());
  decay.earlierCount = static_cast<std::int64_t>(earlier.size());
  if (!recent.empty()) decay.recentAvg = _sampleMean(recent);
  if (!earlier.empty()) decay.earlierAvg = _sampleMean(earlier);
  if (recent.size() >= 2 && earlier.size() >= 2) {
    const double diff = *decay.recentAvg - *decay.earlierAvg;
    // Half-width is intervalZ times the square root of the two means' summed variances; both
    // groups need at least two samples.
    const double half =
        intervalZ * std::sqrt(_varianceOfMean(recent, 9) + _varianceOfMean(earlier, 9));
    // A non-finite bound leaves both unset, which the check below turns into insufficient.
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
  // Any other state, insufficient included, reads as too few samples.
  return "样本不足";
}

std::string EdgeDecay::summaryText() const {
  const auto percent = [](const std::optional<double>& value) {
    return value ? store::formatSignedPercent(*value) : std::string("-");
  };
  return stateText() + "：近" + std::to_string(recentDays) + "个交易日 T+10 均值 " +
         percent(recentAvg) + "（" + std::to_string(recentCount) + " 条），此前 " +
         percent(earlierAvg) + "（" + std::to_string(earlierCount) + " 条），差值95%区间 " +
         store::rangeText(percent(diffLow), percent(diffHigh));
}

}  // namespace zorvane::effectiveness
