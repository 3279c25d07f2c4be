/*
 * Splits one horizon's returns into wins and losses in one pass, then turns their counts and sums
 * into means, the profit factor and the payoff ratio; zero and NaN returns count as neither.
 */
#include "effectiveness/payoff.h"

#include <cmath>
#include <utility>

namespace zorvane::effectiveness {

Payoff Payoff::fromReturns(std::string title, const std::vector<double>& returns) {
  Payoff payoff;
  payoff.title = std::move(title);
  double winSum = 0;
  double lossSum = 0;
  for (const double value : returns) {
    if (value > 0) {
      ++payoff.wins;
      winSum += value;
    } else if (value < 0) {
      ++payoff.losses;
      lossSum += value;
    }
    if (std::isfinite(value)) {
      if (!payoff.best || value > *payoff.best) payoff.best = value;
      if (!payoff.worst || value < *payoff.worst) payoff.worst = value;
    }
  }
  if (payoff.wins > 0) payoff.avgWin = winSum / static_cast<double>(payoff.wins);
  if (payoff.losses > 0) {
    payoff.avgLoss = lossSum / static_cast<double>(payoff.losses);
    // Example: returns 2, -1, 0, 4 give winSum 6 and lossSum -1, so a profit factor of 6, avgWin
    // 3, avgLoss -1 and a payoff ratio of 3.
    payoff.profitFactor = winSum / std::fabs(lossSum);
  }
  if (payoff.avgWin && payoff.avgLoss)
    payoff.payoffRatio = *payoff.avgWin / std::fabs(*payoff.avgLoss);
  return payoff;
}

}  // namespace zorvane::effectiveness
