#pragma once

#include "store/tone.h"

#include <string>

namespace zorvane::analytics {

// The execution state of one candidate: where its current price stands against the entry plan
// (reference buy point, no-chase line, invalidation price). Views tell the states apart by
// their kind; the label is the state's shown text.
struct ExecutionSignal {
  enum class Kind {
    observe,           // "观察": no current price or buy point
    invalidated,       // "已失效": at or below the invalidation price
    chasedHigh,        // "已追高": above the no-chase line
    inBuyZone,         // "买点内"
    awaitingPullback,  // "等回踩": above the buy point, not past the no-chase line
    belowBuyPoint,     // "低于买点"
  };

  Kind kind = Kind::observe;
  std::string label;
  std::string reason;
  store::Tone tone = store::Tone::neutral;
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
