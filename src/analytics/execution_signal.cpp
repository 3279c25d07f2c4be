/*
 * Classifies a candidate's current price against its buy zone, invalidation price and no-chase
 * line into one ExecutionSignal. fromPrices first derives the zone bounds and two gap percentages,
 * then picks the first matching state in a fixed order: invalidated, chased high, in zone,
 * awaiting pullback, below buy point. A missing current price or zone top returns a copy of the
 * shared observe signal instead.
 */
#include "analytics/execution_signal.h"

#include "store/text_formats.h"

#include <algorithm>

namespace zorvane::analytics {

namespace {

ExecutionSignal _signal(ExecutionSignal::Kind kind, const char* label, const char* reason,
                        store::Tone tone, const char* icon, std::string entryGap,
                        std::string invalidGap) {
  return ExecutionSignal{kind, label, reason, tone, std::move(entryGap), std::move(invalidGap),
                         true, icon};
}

}  // namespace

const ExecutionSignal& ExecutionSignal::observe() {
  static const ExecutionSignal value{Kind::observe, "观察", "缺少现价或买点数据，先按观察处理。",
                                     store::Tone::neutral, "-", "-", false, "visibility"};
  return value;
}

ExecutionSignal ExecutionSignal::fromPrices(double zoneTop, double zoneBottom, double invalidation,
                                            double noChaseAbove, double current) {
  if (current <= 0 || zoneTop <= 0) {
    return observe();
  }
  // A missing bottom collapses the zone onto the top. Otherwise low is the smaller bound and high
  // the larger, so swapped inputs still work; with both set to 10, low = high = 10.
  const double low = zoneBottom > 0 ? std::min(zoneTop, zoneBottom) : zoneTop;
  const double high = std::max(zoneTop, low);

  double zoneGap = 0;
  // The gap is measured from the nearest edge: current 11 over a high of 10 gives +10%, current 9
  // under a low of 10 gives -10%, and inside the zone it is 0.
  if (current > high) {
    zoneGap = (current - high) / high * 100;
  } else if (current >= low) {
    zoneGap = 0;
  } else {
    zoneGap = (current - low) / low * 100;
  }

  const bool hasInvalidation = invalidation > 0;
  // The invalidation gap is a share of the current price, not of the line: current 10 with
  // invalidation 9 gives +10%.
  const double invalidGap = hasInvalidation ? (current - invalidation) / current * 100 : 0;
  std::string invalidText = hasInvalidation ? store::formatSignedPercent(invalidGap) : "-";
  std::string entryText = store::formatSignedPercent(zoneGap);

  // Invalidation is tested first, so a price at or below it wins even when it also lies inside the
  // zone or above the no-chase line.
  if (hasInvalidation && current <= invalidation) {
    return _signal(Kind::invalidated, "已失效", "现价已跌破失效价，先不执行。",
                   store::Tone::negative, "block", std::move(entryText), std::move(invalidText));
  }
  if (noChaseAbove > 0 && current > noChaseAbove) {
    return _signal(Kind::chasedHigh, "已追高", "现价高于不追高线，等待回踩。",
                   store::Tone::caution, "trending_up", std::move(entryText),
                   std::move(invalidText));
  }
  if (low <= current && current <= high) {
    return _signal(Kind::inBuyZone, "买点内", "现价处于参考买点区间，可继续看盘中承接。",
                   store::Tone::positive, "check_circle", "0.00%", std::move(invalidText));
  }
  // This branch is reached only when the price is at or below a positive no-chase line, or when no
  // line was given.
  if (current > high) {
    return _signal(Kind::awaitingPullback, "等回踩",
                   "现价高于买点但未越过不追高线，等待回踩更稳。", store::Tone::neutral, "schedule",
                   std::move(entryText), std::move(invalidText));
  }
  // The only case left is a current price below low.
  return _signal(Kind::belowBuyPoint, "低于买点", "现价低于参考买点，需确认不是破位下跌。",
                 store::Tone::negative, "warning", std::move(entryText), std::move(invalidText));
}

}  // namespace zorvane::analytics
