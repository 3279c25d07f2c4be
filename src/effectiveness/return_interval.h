#pragma once

// How sure a win rate and a mean return are: approximate 95 % intervals and a significance
// verdict that allow for returns of one day moving together, overlapping holding windows of
// neighbouring days and the same stock recurring.

#include "effectiveness/period_stats.h"
#include "effectiveness/return_sample.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zorvane::effectiveness {

// Two-sided 95 % normal quantile.
inline constexpr double intervalZ = 1.959963984540054;

struct ReturnInterval {
  enum class Verdict {
    tooFewSamples,   // "样本不足"
    undecidable,     // "无法判断"
    positive,        // "显著为正"
    negative,        // "显著为负"
    notSignificant,  // "未显著"
  };

  std::int64_t count = 0;
  // Win rate interval in percent (Wilson score with an effective sample size).
  std::optional<double> winLow;
  std::optional<double> winHigh;
  // Mean return interval in percent.
  std::optional<double> meanLow;
  std::optional<double> meanHigh;
  // Two-sided p-value of the mean against 0.
  std::optional<double> pValue;
  // What the mean's interval says against 0; views tell verdicts apart by it.
  Verdict verdict = Verdict::tooFewSamples;
  // The verdict's shown text: "样本不足", "无法判断", "显著为正", "显著为负" or "未显著".
  std::string significance = "样本不足";

  // From the samples of one horizon (`horizonDays` 1, 3, 5 or 10); `comparisons` figures judged
  // together share the 5 % level (a Bonferroni bound).
  static ReturnInterval fromSamples(const std::vector<ReturnSample>& samples, int horizonDays,
                                    std::size_t comparisons = 1);
  // From a count and win rate alone (the pipeline's summary report): only the win interval.
  static ReturnInterval fromSummary(const PeriodStats& period);

  // "45.10% ~ 58.30%", or "-" without an interval.
  std::string winIntervalText() const;
  // "−0.65% ~ +0.65%", or "-" without an interval.
  std::string meanIntervalText() const;
  // Whether the mean differs from 0 beyond chance.
  bool significant() const { return verdict == Verdict::positive || verdict == Verdict::negative; }

  bool operator==(const ReturnInterval&) const = default;
};

// The variance of the mean of the samples: the largest of the independent estimate s²/n, the
// estimate by trade date (with `lags` overlapping neighbouring dates, Bartlett weights) and the
// estimate by stock. NaN when there are fewer than two samples.
double _varianceOfMean(const std::vector<ReturnSample>& samples, int lags);

// The samples' dates and codes as dense numbers (dates in date order, codes in order of first
// appearance); taken from the samples' keys when they carry them.
struct SampleClusters {
  std::vector<std::uint32_t> date;
  std::vector<std::uint32_t> code;
  std::uint32_t dateCount = 0;
  std::uint32_t codeCount = 0;
  // A date text per date number.
  std::vector<std::string_view> dateText;

  static SampleClusters of(const std::vector<ReturnSample>& samples);
};

// Numbers `texts` densely: equal texts alike, in code-unit order when `ordered`, else in order
// of first appearance. Returns the number of each text and the number of distinct texts.
std::pair<std::vector<std::uint32_t>, std::uint32_t> _denseKeys(
    const std::vector<std::string_view>& texts, bool ordered);

// The same with the samples' clusters already worked out.
double _varianceOfMean(const std::vector<ReturnSample>& samples, const SampleClusters& clusters,
                       int lags);

// The mean of the sample values in order (NaN when empty).
double _sampleMean(const std::vector<ReturnSample>& samples);

// Wilson score interval (0..1) of the share `p` over an (effective) sample size `n`.
std::pair<double, double> _wilsonInterval(double n, double p);

}  // namespace zorvane::effectiveness
