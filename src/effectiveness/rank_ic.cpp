#include "effectiveness/rank_ic.h"

#include "effectiveness/effectiveness_evidence.h"
#include "effectiveness/history_statistics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <string_view>

namespace zorvane::effectiveness {

namespace {

// A date needs this many rows before the order of its picks is judged.
constexpr std::size_t _minimumRankedRows = 5;

struct RankedReturn {
  double rank;
  double value;
};

// The coefficient of each date, dates in text order, as samples of their own: each carries its
// date as both its date and its code, so that the interval estimates see one cluster per date.
std::vector<ReturnSample> _dailyCoefficients(const std::vector<const ShadowHistoryRecord*>& rows,
                                             int horizonDays, const RecordKeys* keys) {
  // The date numbers follow the dates' order: one slot per number.
  const RecordKeys numbers = RecordKeys::ofRows(rows, keys);
  std::vector<std::string_view> dates;
  std::vector<std::vector<RankedReturn>> byDate;
  std::vector<std::uint32_t> slotOf;  // per date number, its slot in `byDate`
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto* row = rows[i];
    if (row->tradeDate.empty()) continue;
    const auto value = _horizonReturn(*row, horizonDays);
    if (!value || !std::isfinite(*value)) continue;
    const std::uint32_t date = numbers.date[i];
    if (date >= slotOf.size()) slotOf.resize(date + 1, ReturnSample::noKey);
    if (slotOf[date] == ReturnSample::noKey) {
      slotOf[date] = static_cast<std::uint32_t>(dates.size());
      dates.push_back(row->tradeDate);
      byDate.emplace_back();
    }
    byDate[slotOf[date]].push_back(RankedReturn{static_cast<double>(row->rank), *value});
  }
  std::vector<std::size_t> order;  // the slots in date order
  for (const std::uint32_t slot : slotOf) {
    if (slot != ReturnSample::noKey) order.push_back(slot);
  }

  std::vector<ReturnSample> coefficients;
  for (const std::size_t d : order) {
    const auto& day = byDate[d];
    if (day.size() < _minimumRankedRows) continue;
    std::vector<double> ranks;
    std::vector<double> values;
    for (const auto& entry : day) {
      ranks.push_back(entry.rank);
      values.push_back(entry.value);
    }
    const auto rho = _pearson(_averagePositions(ranks), _averagePositions(values));
    if (!rho) continue;
    // Rank 1 is the best pick: a ranking that knows something pairs low ranks with high returns.
    const auto key = static_cast<std::uint32_t>(coefficients.size());
    coefficients.push_back(ReturnSample{-*rho, dates[d], dates[d], key, key});
  }
  return coefficients;
}

}  // namespace

std::vector<double> _averagePositions(const std::vector<double>& values) {
  std::vector<std::size_t> order(values.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&values](std::size_t a, std::size_t b) { return values[a] < values[b]; });
  std::vector<double> positions(values.size());
  for (std::size_t first = 0; first < order.size();) {
    std::size_t last = first;
    while (last + 1 < order.size() && values[order[last + 1]] == values[order[first]]) ++last;
    // Positions first+1 .. last+1 share their mean.
    const double shared = static_cast<double>(first + last + 2) / 2;
    for (std::size_t k = first; k <= last; ++k) positions[order[k]] = shared;
    first = last + 1;
  }
  return positions;
}

std::optional<double> _pearson(const std::vector<double>& x, const std::vector<double>& y) {
  const std::size_t n = std::min(x.size(), y.size());
  if (n == 0) return std::nullopt;
  double meanX = 0;
  double meanY = 0;
  for (std::size_t i = 0; i < n; ++i) {
    meanX += x[i];
    meanY += y[i];
  }
  meanX /= static_cast<double>(n);
  meanY /= static_cast<double>(n);
  double xx = 0;
  double yy = 0;
  double xy = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double dx = x[i] - meanX;
    const double dy = y[i] - meanY;
    xx += dx * dx;
    yy += dy * dy;
    xy += dx * dy;
  }
  if (xx == 0 || yy == 0) return std::nullopt;
  return xy / std::sqrt(xx * yy);
}

RankIc RankIc::fromRows(std::string title, const std::vector<const ShadowHistoryRecord*>& rows,
                        int horizonDays, const RecordKeys* keys) {
  const std::vector<ReturnSample> coefficients = _dailyCoefficients(rows, horizonDays, keys);
  RankIc ic;
  ic.title = std::move(title);
  ic.dates = static_cast<std::int64_t>(coefficients.size());
  // The coefficients go through the return intervals' machinery as samples, one date and one
  // stock each. Its variance of the mean is then the largest of s²/n, the estimate by date with
  // the horizon's lags, and the estimate by stock; with one sample per stock the last is
  // Σe²/n², always below s²/n = Σe²/((n-1)n), so the variance is max(s²/n, by-date estimate).
  ic.interval = ReturnInterval::fromSamples(coefficients, horizonDays, rankIcComparisons);
  if (coefficients.empty()) return ic;

  const double mean = _sampleMean(coefficients);
  std::int64_t positive = 0;
  for (const auto& coefficient : coefficients) positive += coefficient.value > 0 ? 1 : 0;
  const auto n = static_cast<double>(coefficients.size());
  ic.meanIc = mean;
  ic.positiveShare = 100 * static_cast<double>(positive) / n;
  if (coefficients.size() >= 2) {
    double squares = 0;
    for (const auto& coefficient : coefficients) {
      const double e = coefficient.value - mean;
      squares += e * e;
    }
    const double deviation = std::sqrt(squares / (n - 1));
    if (deviation > 0) ic.icIr = mean / deviation;
  }
  return ic;
}

}  // namespace zorvane::effectiveness
