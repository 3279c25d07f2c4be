/*
 * Turns one horizon's return samples into a win-rate interval, a mean-return interval, a p-value
 * and a verdict. SampleClusters::of numbers each sample's date (in text order) and stock, from the
 * samples' own keys or through _denseKeys. _dateVariance and _stockVariance sum residuals per date
 * and per stock, and the largest of these and the independent estimate is the variance used. The
 * win share goes through the same estimates to shrink its sample size before the Wilson interval,
 * and _judge sets the verdict and its text together.
 */
#include "effectiveness/return_interval.h"

#include "effectiveness/history_statistics.h"
#include "store/text_formats.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <unordered_map>

namespace zorvane::effectiveness {

namespace {

constexpr double _nan = std::numeric_limits<double>::quiet_NaN();
constexpr std::int64_t _minimumJudgedSamples = 10;

// Sets the interval's verdict and its shown text together.
void _judge(ReturnInterval& interval, ReturnInterval::Verdict verdict) {
  interval.verdict = verdict;
  switch (verdict) {
    case ReturnInterval::Verdict::tooFewSamples: interval.significance = "样本不足"; return;
    case ReturnInterval::Verdict::undecidable: interval.significance = "无法判断"; return;
    case ReturnInterval::Verdict::positive: interval.significance = "显著为正"; return;
    case ReturnInterval::Verdict::negative: interval.significance = "显著为负"; return;
    case ReturnInterval::Verdict::notSignificant: interval.significance = "未显著"; return;
  }
}

// Σ over dates of the residual sums, with the sums of the `lags` earlier dates (in date order)
// weighted down linearly: the long-run variance of a sum whose neighbouring dates overlap.
// `value(i)` is the value of sample i.
template <typename Value>
double _dateVariance(std::size_t n, const SampleClusters& clusters, Value value, double mean,
                     int lags) {
  // Residuals are summed per date number; present marks which numbers occur, since key numbers may
  // leave gaps.
  std::vector<double> byDate(clusters.dateCount, 0.0);
  std::vector<char> present(clusters.dateCount, 0);
  for (std::size_t i = 0; i < n; ++i) {
    byDate[clusters.date[i]] += value(i) - mean;
    present[clusters.date[i]] = 1;
  }
  // Only present dates are kept, in number order, so a lag counts neighbouring dates that have
  // samples, not calendar days.
  std::vector<double> sums;
  for (std::uint32_t d = 0; d < clusters.dateCount; ++d) {
    if (present[d]) sums.push_back(byDate[d]);
  }
  double total = 0;
  for (const double sum : sums) total += sum * sum;
  double crossed = 0;
  for (int lag = 1; lag <= lags; ++lag) {
    const auto l = static_cast<std::size_t>(lag);
    if (l >= sums.size()) break;
    double products = 0;
    for (std::size_t t = l; t < sums.size(); ++t) products += sums[t] * sums[t - l];
    // Bartlett weight 1 - lag/(lags+1): with lags 2, lag 1 weighs 2/3 and lag 2 weighs 1/3. With
    // lags 1 and date sums 1, -1, 2: total 6, lag-1 products -3 weighed 1/2, giving (6 - 3)/n².
    crossed += (1.0 - static_cast<double>(lag) / static_cast<double>(lags + 1)) * products;
  }
  const double count = static_cast<double>(n);
  return (total + 2 * crossed) / (count * count);
}

// Σ over stocks of the squared residual sums: recurring stocks counted as one cluster each.
template <typename Value>
double _stockVariance(std::size_t n, const SampleClusters& clusters, Value value, double mean) {
  std::vector<double> byCode(clusters.codeCount, 0.0);
  // order holds each stock once, at its first sample, so each stock's squared sum is added exactly
  // once.
  std::vector<std::uint32_t> order;
  std::vector<char> present(clusters.codeCount, 0);
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t code = clusters.code[i];
    byCode[code] += value(i) - mean;
    if (!present[code]) {
      present[code] = 1;
      order.push_back(code);
    }
  }
  double total = 0;
  for (const std::uint32_t code : order) total += byCode[code] * byCode[code];
  const double count = static_cast<double>(n);
  return total / (count * count);
}

// The largest of three values, NaN when any is NaN.
double _largest(double a, double b, double c) {
  // Checked first because std::max compares with <, which is false for NaN, so its result would
  // depend on argument order.
  if (std::isnan(a) || std::isnan(b) || std::isnan(c)) return _nan;
  return std::max({a, b, c});
}

std::string _percentRange(double low, double high) {
  // An interval may start at 0: it is written out.
  return store::rangeText(store::formatFixed(low) + "%", store::formatFixed(high) + "%");
}

}  // namespace

std::pair<std::vector<std::uint32_t>, std::uint32_t> _denseKeys(
    const std::vector<std::string_view>& texts, bool ordered) {
  std::vector<std::uint32_t> keys;
  keys.reserve(texts.size());
  std::vector<std::string_view> distinct;
  std::unordered_map<std::string_view, std::uint32_t> index;
  std::string_view last;
  std::uint32_t lastKey = ReturnSample::noKey;
  for (const std::string_view text : texts) {
    // Texts of one value tend to come together (the records of one date).
    if (lastKey == ReturnSample::noKey || text != last) {
      // try_emplace takes the next number only when the text is new; a repeated text gets its
      // earlier number.
      const auto [it, inserted] =
          index.try_emplace(text, static_cast<std::uint32_t>(distinct.size()));
      if (inserted) distinct.push_back(text);
      last = text;
      lastKey = it->second;
    }
    keys.push_back(lastKey);
  }
  const auto count = static_cast<std::uint32_t>(distinct.size());
  // Remaps first-appearance numbers to sorted positions. Example: texts b, a, b first get 0, 1, 0;
  // sorting gives byOrder 1, 0, so position is 1, 0 and the keys become 1, 0, 1.
  if (ordered) {
    std::vector<std::uint32_t> byOrder(count);
    for (std::uint32_t k = 0; k < count; ++k) byOrder[k] = k;
    std::stable_sort(byOrder.begin(), byOrder.end(), [&distinct](std::uint32_t a, std::uint32_t b) {
      return _compareCodeUnits(distinct[a], distinct[b]) < 0;
    });
    std::vector<std::uint32_t> position(count);
    for (std::uint32_t k = 0; k < count; ++k) position[byOrder[k]] = k;
    for (auto& key : keys) key = position[key];
  }
  return {std::move(keys), count};
}

SampleClusters SampleClusters::of(const std::vector<ReturnSample>& samples) {
  SampleClusters clusters;
  // The samples' own keys are used only when every sample carries both; one missing key sends all
  // of them through the texts. An empty list takes the text path and yields counts of 0.
  const bool keyed =
      !samples.empty() && std::all_of(samples.begin(), samples.end(), [](const ReturnSample& s) {
        return s.dateKey != ReturnSample::noKey && s.codeKey != ReturnSample::noKey;
      });
  if (keyed) {
    clusters.date.reserve(samples.size());
    clusters.code.reserve(samples.size());
    for (const auto& sample : samples) {
      clusters.date.push_back(sample.dateKey);
      clusters.code.push_back(sample.codeKey);
      // Counts are one past the largest key, so unused numbers below it stay as empty slots.
      clusters.dateCount = std::max(clusters.dateCount, sample.dateKey + 1);
      clusters.codeCount = std::max(clusters.codeCount, sample.codeKey + 1);
    }
  } else {
    std::vector<std::string_view> texts;
    texts.reserve(samples.size());
    for (const auto& sample : samples) texts.push_back(sample.date);
    // Dates are numbered in text order so the lags of _dateVariance follow that order; codes keep
    // first-appearance order.
    std::tie(clusters.date, clusters.dateCount) = _denseKeys(texts, true);
    texts.clear();
    for (const auto& sample : samples) texts.push_back(sample.code);
    std::tie(clusters.code, clusters.codeCount) = _denseKeys(texts, false);
  }
  clusters.dateText.resize(clusters.dateCount);
  for (std::size_t i = 0; i < samples.size(); ++i)
    clusters.dateText[clusters.date[i]] = samples[i].date;
  return clusters;
}

double _sampleMean(const std::vector<ReturnSample>& samples) {
  if (samples.empty()) return _nan;
  double sum = 0;
  for (const auto& sample : samples) sum += sample.value;
  return sum / static_cast<double>(samples.size());
}

double _varianceOfMean(const std::vector<ReturnSample>& samples, int lags) {
  if (samples.size() < 2) return _nan;
  return _varianceOfMean(samples, SampleClusters::of(samples), lags);
}

double _varianceOfMean(const std::vector<ReturnSample>& samples, const SampleClusters& clusters,
                       int lags) {
  if (samples.size() < 2) return _nan;
  const double mean = _sampleMean(samples);
  const double n = static_cast<double>(samples.size());
  double squares = 0;
  for (const auto& sample : samples) {
    const double e = sample.value - mean;
    squares += e * e;
  }
  // s²/n, the variance of the mean if samples were independent; values 1, 2, 3 give squares 2, s²
  // 1 and 1/3.
  const double independent = squares / (n - 1) / n;
  const auto value = [&samples](std::size_t i) { return samples[i].value; };
  return _largest(independent, _dateVariance(samples.size(), clusters, value, mean, lags),
                  _stockVariance(samples.size(), clusters, value, mean));
}

std::pair<double, double> _wilsonInterval(double n, double p) {
  const double z2 = intervalZ * intervalZ;
  const double denom = 1 + z2 / n;
  const double center = (p + z2 / (2 * n)) / denom;
  const double half = intervalZ * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n)) / denom;
  // Clamped to 0..1. Example: n 100 and p 0.5 give center 0.5 and a half-width of about 0.0962, so
  // 0.4038 to 0.5962.
  return {std::max(0.0, center - half), std::min(1.0, center + half)};
}

ReturnInterval ReturnInterval::fromSamples(const std::vector<ReturnSample>& samples,
                                           int horizonDays, std::size_t comparisons) {
  ReturnInterval interval;
  interval.count = static_cast<std::int64_t>(samples.size());
  if (samples.empty()) return interval;
  // A T+h return window overlaps those of the next h-1 dates, so T+5 uses 4 lags and T+1 none.
  const int lags = std::max(0, horizonDays - 1);
  const double n = static_cast<double>(samples.size());

  // Win rate: the share of returns above 0, its sample size shrunk to what the clustering by
  // date and by stock leaves of it.
  const SampleClusters clusters = SampleClusters::of(samples);
  std::size_t winCount = 0;
  for (const auto& sample : samples) winCount += sample.value > 0 ? 1 : 0;
  const auto win = [&samples](std::size_t i) { return samples[i].value > 0 ? 1.0 : 0.0; };
  const double p = static_cast<double>(winCount) / n;
  double effective = n;
  // Effective size is p(1-p) over the largest variance of the win share's mean; with n 100, p 0.5
  // and a by-date variance of 0.005 it is 50. At p 0 or 1, or with one sample, n is kept.
  if (samples.size() >= 2 && p > 0 && p < 1) {
    const double binomial = p * (1 - p);
    effective =
        binomial / std::max({binomial / n, _dateVariance(samples.size(), clusters, win, p, lags),
                             _stockVariance(samples.size(), clusters, win, p)});
  }
  const auto [low, high] = _wilsonInterval(effective, p);
  interval.winLow = 100 * low;
  interval.winHigh = 100 * high;

  const double mean = _sampleMean(samples);
  const double variance = _varianceOfMean(samples, clusters, lags);
  if (samples.size() >= 2 && std::isfinite(mean) && std::isfinite(variance)) {
    const double half = intervalZ * std::sqrt(variance);
    interval.meanLow = mean - half;
    interval.meanHigh = mean + half;
    // Two-sided normal p-value: erfc(|z|/√2) equals 2(1 − Φ(|z|)), z being the mean over its
    // standard error; a zero mean gives 1, a nonzero mean with zero variance gives 0.
    if (mean == 0)
      interval.pValue = 1.0;
    else if (variance == 0)
      interval.pValue = 0.0;
    else
      interval.pValue = std::erfc(std::fabs(mean) / (std::sqrt(variance) * std::sqrt(2.0)));
  }

  // Below 10 samples there is no verdict even with a p-value; without one (fewer than two samples,
  // or a non-finite mean or variance) it is undecidable.
  if (interval.count < _minimumJudgedSamples) {
    _judge(interval, Verdict::tooFewSamples);
  } else if (!interval.pValue) {
    _judge(interval, Verdict::undecidable);
  } else if (*interval.pValue < 0.05 / static_cast<double>(std::max<std::size_t>(1, comparisons))) {
    _judge(interval, mean > 0 ? Verdict::positive : Verdict::negative);
  } else {
    _judge(interval, Verdict::notSignificant);
  }
  return interval;
}

ReturnInterval ReturnInterval::fromSummary(const PeriodStats& period) {
  ReturnInterval interval;
  interval.count = period.count;
  if (period.count > 0 && std::isfinite(period.winRate)) {
    // The win rate is clamped to 0..1 and the raw count is the sample size, since a summary has no
    // dates or stocks to cluster by.
    const double p = std::clamp(period.winRate / 100, 0.0, 1.0);
    const auto [low, high] = _wilsonInterval(static_cast<double>(period.count), p);
    interval.winLow = 100 * low;
    interval.winHigh = 100 * high;
  }
  // Without returns there is no mean to test, so the verdict is at most undecidable.
  _judge(interval,
         period.count < _minimumJudgedSamples ? Verdict::tooFewSamples : Verdict::undecidable);
  return interval;
}

std::string ReturnInterval::winIntervalText() const {
  if (!winLow || !winHigh) return "-";
  return _percentRange(*winLow, *winHigh);
}

std::string ReturnInterval::meanIntervalText() const {
  if (!meanLow || !meanHigh) return "-";
  return store::rangeText(store::formatSignedPercent(*meanLow), store::formatSignedPercent(*meanHigh));
}

}  // namespace zorvane::effectiveness
