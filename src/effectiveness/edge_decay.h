#pragma once

// Whether the Top10 picks of the latest weeks did clearly better or worse over ten days than the
// earlier ones: the mean T+10 return of the latest 20 trade dates against the rest.

#include "effectiveness/return_sample.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zorvane::effectiveness {

// Number of latest distinct trade dates in the recent window.
inline constexpr std::size_t decayWindowDays = 20;
// Fewer samples on either side give no verdict.
inline constexpr std::int64_t decayMinimumSamples = 30;

struct EdgeDecay {
  std::int64_t recentDays = 0;
  // First date of the recent window, "" when there is none.
  std::string recentStart;
  std::int64_t recentCount = 0;
  std::optional<double> recentAvg;
  std::int64_t earlierCount = 0;
  std::optional<double> earlierAvg;
  // 95 % interval of recentAvg − earlierAvg.
  std::optional<double> diffLow;
  std::optional<double> diffHigh;
  // "insufficient", "weakening", "strengthening" or "steady".
  std::string state = "insufficient";

  // From the Top10 T+10 samples with a trade date, in row order.
  static EdgeDecay fromSamples(const std::vector<ReturnSample>& samples);

  // "近期走弱", "近期走强", "近期平稳" or "样本不足".
  std::string stateText() const;
  // The line the history page shows when the state is a change, e.g.
  // "近期走弱：近20个交易日 T+10 均值 -1.20%，此前 +2.30%，差值95%区间 −5.10% ~ −1.90%".
  std::string summaryText() const;

  bool operator==(const EdgeDecay&) const = default;
};

}  // namespace zorvane::effectiveness
