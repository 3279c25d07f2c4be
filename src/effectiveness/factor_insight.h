#pragma once

// How the stocks picked for one scan reason fared over ten trading days.

#include <cstdint>
#include <string>
#include <vector>

namespace zorvane::effectiveness {

struct FactorInsight {
  enum class Verdict {
    fewSamples,    // "样本偏少"
    raiseWeight,   // "建议加权"
    lowerWeight,   // "建议降权"
    keepWatching,  // "保持观察"
  };

  std::string reason;
  std::int64_t count = 0;
  double winRate = 0;
  double avgReturn = 0;
  // What the figures suggest; views tell verdicts apart by it.
  Verdict verdict = Verdict::fewSamples;
  // The verdict's shown text: "样本偏少", "建议加权", "建议降权" or "保持观察".
  std::string suggestion;

  static FactorInsight fromReturns(std::string reason, const std::vector<double>& returns);

  bool operator==(const FactorInsight&) const = default;
};

}  // namespace zorvane::effectiveness
