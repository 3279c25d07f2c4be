#include "effectiveness/curve_risk.h"

#include "store/text_formats.h"

#include <cmath>

namespace zorvane::effectiveness {

namespace {

// A drawdown with two decimals; 0 reads "0.00%" rather than the "-" of an absent figure.
// Absurd returns can compound to a figure that is no number at all: it shows as "-".
std::string _drawdownText(double value) {
  if (!std::isfinite(value)) return "-";
  return value == 0 ? std::string("0.00%") : store::formatNumber(value) + "%";
}

}  // namespace

std::optional<CurveRisk> CurveRisk::fromDays(const std::vector<CurveDay>& days) {
  if (days.empty()) return std::nullopt;
  for (const auto& day : days) {
    if (!std::isfinite(day.mean)) return std::nullopt;
  }
  CurveRisk risk;
  risk.days = static_cast<std::int64_t>(days.size());
  double wealth = 1;
  double peak = 1;
  std::optional<std::size_t> peakDay;  // none: the start
  std::optional<std::size_t> troughDay;
  std::optional<std::size_t> troughPeakDay;
  double troughPeak = 1;
  double drawdown = 0;
  std::int64_t positive = 0;
  std::int64_t streak = 0;
  for (std::size_t i = 0; i < days.size(); ++i) {
    const double mean = days[i].mean;
    wealth *= 1 + mean / 100;
    if (wealth > peak) {
      peak = wealth;
      peakDay = i;
    }
    drawdown = (wealth / peak - 1) * 100;
    if (drawdown < risk.maxDrawdown) {
      risk.maxDrawdown = drawdown;
      troughDay = i;
      troughPeakDay = peakDay;
      troughPeak = peak;
    }
    if (mean > 0) ++positive;
    streak = mean < 0 ? streak + 1 : 0;
    risk.longestLosingStreak = std::max(risk.longestLosingStreak, streak);
    if (i == 0 || mean > risk.bestMean) {
      risk.bestMean = mean;
      risk.bestDate = days[i].date;
    }
    if (i == 0 || mean < risk.worstMean) {
      risk.worstMean = mean;
      risk.worstDate = days[i].date;
    }
  }
  risk.currentDrawdown = drawdown;
  risk.positiveDayShare = 100.0 * static_cast<double>(positive) / static_cast<double>(days.size());
  if (troughDay) {
    risk.troughDate = days[*troughDay].date;
    risk.peakDate = troughPeakDay ? days[*troughPeakDay].date : std::string("起点");
    // Recovery is judged on the same compounded wealth, replayed up to each later day.
    double replay = 1;
    for (std::size_t i = 0; i < days.size(); ++i) {
      replay *= 1 + days[i].mean / 100;
      if (i > *troughDay && replay >= troughPeak) {
        risk.recoveredDate = days[i].date;
        break;
      }
    }
  }
  return risk;
}

std::string CurveRisk::captionText() const {
  return "最大回撤 " + _drawdownText(maxDrawdown) + " · 当前回撤 " + _drawdownText(currentDrawdown);
}

}  // namespace zorvane::effectiveness
