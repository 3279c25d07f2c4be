#pragma once

// How sure the T+3 and T+10 figures of one rank layer are.

#include "effectiveness/return_interval.h"

#include <string>

namespace zorvane::effectiveness {

struct LayerEvidence {
  // "Top1-3", "Top4-10" or "Top11-20".
  std::string label;
  ReturnInterval t3;
  ReturnInterval t10;

  bool operator==(const LayerEvidence&) const = default;
};

}  // namespace zorvane::effectiveness
