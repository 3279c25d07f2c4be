#pragma once

#include <cstdint>
#include <string>

namespace zorvane::analytics {

// The execution state of one candidate: where its current price stands against the entry plan
// (reference buy point, no-chase line, invalidation price). The label doubles as the state's
// identifier; other views compare against it.
struct ExecutionSignal {
  std::string label;
  std::string reason;
  uint32_t color = 0;
  std::string entryGapText;    // distance from the buy zone, signed percent ("距买点")
  std::string invalidGapText;  // distance above the invalidation price ("距失效价")
  bool hasPriceData = false;
  std::string icon;  // Material Icons ligature name

  // Classifies a current price. A value of 0 or below means "not given". Callers pass the
  // reference buy point as both zone top and zone bottom.
  static ExecutionSignal fromPrices(double zoneTop, double zoneBottom, double invalidation,
                                    double noChaseAbove, double current);

  // The shared "观察" fallback for a candidate without a current price or buy point.
  static const ExecutionSignal& observe();
};

}  // namespace zorvane::analytics
