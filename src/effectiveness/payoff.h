#pragma once

// How large the winning returns of one holding horizon are against the losing ones.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zorvane::effectiveness {

struct Payoff {
  // "T+1", "T+3", "T+5" or "T+10".
  std::string title;
  // Returns above and below 0.
  std::int64_t wins = 0;
  std::int64_t losses = 0;
  // Their means; none when there are none.
  std::optional<double> avgWin;
  std::optional<double> avgLoss;
  // The mean win over the size of the mean loss; none without either.
  std::optional<double> payoffRatio;
  // The sum of the wins over the size of the sum of the losses; none without losses.
  std::optional<double> profitFactor;
  // The largest and the smallest finite return; none without one.
  std::optional<double> best;
  std::optional<double> worst;

  // From the known returns of the horizon, in their order.
  static Payoff fromReturns(std::string title, const std::vector<double>& returns);

  bool operator==(const Payoff&) const = default;
};

}  // namespace zorvane::effectiveness
