#include "effectiveness/return_interval.h"

#include "effectiveness/history_statistics.h"
#include "store/text_formats.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace zorvane::effectiveness {

namespace {

constexpr double _nan = std::numeric_limits<double>::quiet_NaN();
constexpr std::int64_t _minimumJudgedSamples = 10;

// Σ over dates of the residual sums, with the sums of the `lags` earlier dates (in date order)
// weighted down linearly: the long-run variance of a sum whose neighbouring dates overlap.
double _dateVariance(const std::vector<ReturnSample>& samples, double mean, int lags) {
  std::vector<std::pair<std::string_view, double>> sums;
  std::unordered_map<std::string_view, std::size_t> index;
  for (const auto& sample : samples) {
    auto [it, inserted] = index.try_emplace(sample.date, sums.size());
    if (inserted) sums.emplace_back(sample.date, 0.0);
    sums[it->second].second += sample.value - mean;
  }
  std::stable_sort(sums.begin(), sums.end(), [](const auto& a, const auto& b) {
    return _compareCodeUnits(a.first, b.first) < 0;
  });
  double total = 0;
  for (const auto& [date, sum] : sums) total += sum * sum;
  double crossed = 0;
  for (int lag = 1; lag <= lags; ++lag) {
    const auto l = static_cast<std::size_t>(lag);
    if (l >= sums.size()) break;
    double products = 0;
    for (std::size_t t = l; t < sums.size(); ++t) products += sums[t].second * sums[t - l].second;
    crossed += (1.0 - static_cast<double>(lag) / static_cast<double>(lags + 1)) * products;
  }
  const double n = static_cast<double>(samples.size());
  return (total + 2 * crossed) / (n * n);
}

// Σ over stocks of the squared residual sums: recurring stocks counted as one cluster each.
double _stockVariance(const std::vector<ReturnSample>& samples, double mean) {
  std::vector<double> sums;
  std::unordered_map<std::string_view, std::size_t> index;
  for (const auto& sample : samples) {
    auto [it, inserted] = index.try_emplace(sample.code, sums.size());
    if (inserted) sums.push_back(0.0);
    sums[it->second] += sample.value - mean;
  }
  double total = 0;
  for (const double sum : sums) total += sum * sum;
  const double n = static_cast<double>(samples.size());
  return total / (n * n);
}

// The largest of three values, NaN when any is NaN.
double _largest(double a, double b, double c) {
  if (std::isnan(a) || std::isnan(b) || std::isnan(c)) return _nan;
  return std::max({a, b, c});
}

// Two decimals like every other percentage, but 0 stays "0.00" (an interval may start at 0).
std::string _percentText(double value) {
  return value == 0 ? std::string("0.00") : store::formatNumber(value);
}

std::string _percentRange(double low, double high) {
  return _percentText(low) + "%–" + _percentText(high) + "%";
}

}  // namespace

double _sampleMean(const std::vector<ReturnSample>& samples) {
  if (samples.empty()) return _nan;
  double sum = 0;
  for (const auto& sample : samples) sum += sample.value;
  return sum / static_cast<double>(samples.size());
}

double _varianceOfMean(const std::vector<ReturnSample>& samples, int lags) {
  if (samples.size() < 2) return _nan;
  const double mean = _sampleMean(samples);
  const double n = static_cast<double>(samples.size());
  double squares = 0;
  for (const auto& sample : samples) {
    const double e = sample.value - mean;
    squares += e * e;
  }
  const double independent = squares / (n - 1) / n;
  return _largest(independent, _dateVariance(samples, mean, lags), _stockVariance(samples, mean));
}

std::pair<double, double> _wilsonInterval(double n, double p) {
  const double z2 = intervalZ * intervalZ;
  const double denom = 1 + z2 / n;
  const double center = (p + z2 / (2 * n)) / denom;
  const double half = intervalZ * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n)) / denom;
  return {std::max(0.0, center - half), std::min(1.0, center + half)};
}

ReturnInterval ReturnInterval::fromSamples(const std::vector<ReturnSample>& samples,
                                           int horizonDays, std::size_t comparisons) {
  ReturnInterval interval;
  interval.count = static_cast<std::int64_t>(samples.size());
  if (samples.empty()) return interval;
  const int lags = std::max(0, horizonDays - 1);
  const double n = static_cast<double>(samples.size());

  // Win rate: the share of returns above 0, its sample size shrunk to what the clustering by
  // date and by stock leaves of it.
  std::vector<ReturnSample> wins;
  wins.reserve(samples.size());
  std::size_t winCount = 0;
  for (const auto& sample : samples) {
    const bool win = sample.value > 0;
    winCount += win ? 1 : 0;
    wins.push_back(ReturnSample{win ? 1.0 : 0.0, sample.date, sample.code});
  }
  const double p = static_cast<double>(winCount) / n;
  double effective = n;
  if (samples.size() >= 2 && p > 0 && p < 1) {
    const double binomial = p * (1 - p);
    effective = binomial / std::max({binomial / n, _dateVariance(wins, p, lags),
                                     _stockVariance(wins, p)});
  }
  const auto [low, high] = _wilsonInterval(effective, p);
  interval.winLow = 100 * low;
  interval.winHigh = 100 * high;

  const double mean = _sampleMean(samples);
  const double variance = _varianceOfMean(samples, lags);
  if (samples.size() >= 2 && std::isfinite(mean) && std::isfinite(variance)) {
    const double half = intervalZ * std::sqrt(variance);
    interval.meanLow = mean - half;
    interval.meanHigh = mean + half;
    if (mean == 0) interval.pValue = 1.0;
    else if (variance == 0) interval.pValue = 0.0;
    else interval.pValue = std::erfc(std::fabs(mean) / (std::sqrt(variance) * std::sqrt(2.0)));
  }

  if (interval.count < _minimumJudgedSamples) {
    interval.significance = "样本不足";
  } else if (!interval.pValue) {
    interval.significance = "无法判断";
  } else if (*interval.pValue < 0.05 / static_cast<double>(std::max<std::size_t>(1, comparisons))) {
    interval.significance = mean > 0 ? "显著为正" : "显著为负";
  } else {
    interval.significance = "未显著";
  }
  return interval;
}

ReturnInterval ReturnInterval::fromSummary(const PeriodStats& period) {
  ReturnInterval interval;
  interval.count = period.count;
  if (period.count > 0 && std::isfinite(period.winRate)) {
    const double p = std::clamp(period.winRate / 100, 0.0, 1.0);
    const auto [low, high] = _wilsonInterval(static_cast<double>(period.count), p);
    interval.winLow = 100 * low;
    interval.winHigh = 100 * high;
  }
  interval.significance = period.count < _minimumJudgedSamples ? "样本不足" : "无法判断";
  return interval;
}

std::string ReturnInterval::winIntervalText() const {
  if (!winLow || !winHigh) return "-";
  return _percentRange(*winLow, *winHigh);
}

std::string ReturnInterval::meanIntervalText() const {
  if (!meanLow || !meanHigh) return "-";
  return store::formatSignedPercent(*meanLow) + "–" + store::formatSignedPercent(*meanHigh);
}

}  // namespace zorvane::effectiveness
