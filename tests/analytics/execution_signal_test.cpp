/*
 * Tests ExecutionSignal::fromPrices, which classifies a current price against a buy point, a zone
 * bottom, an invalidation price and a no-chase line, and tests the shadow-pool counters built on
 * those signals. A table of cases fixes the order of precedence: a missing current price or buy
 * point gives observe, then invalidation, then the no-chase line, then the buy zone. The counter
 * tests fill a snapshot's shadow rows and check that only the first ten rows are counted and that
 * flags add to the risk count.
 */
#include "analytics/execution_signal.h"
#include "analytics/shadow_signals.h"

#include "analytics_fixtures.h"

#include <gtest/gtest.h>

namespace zorvane::analytics {
namespace {

using testing::shadowRow;
using testing::snapshotAt;

using Kind = ExecutionSignal::Kind;

// One classification case: the levels passed to fromPrices, then the expected kind, label and the
// two gap texts.
struct SignalCase {
  const char* name;
  double entry, invalid, noChase, current;
  Kind kind;
  const char* label;
  const char* entryGap;
  const char* invalidGap;
};

TEST(ExecutionSignalTest, ClassifiesByInvalidationThenNoChaseThenZone) {
  // The entry gap is (current − entry) / entry, so 11 against 10 gives +10.00%. The invalid gap is
  // (current − invalid) / current, so 11 against 9 gives +18.18%. Each gap shows "-" when its
  // level or the price is missing.
  const SignalCase cases[] = {
      {"no current price", 10, 9, 12, 0, Kind::observe, "观察", "-", "-"},
      {"negative current price", 10, 9, 12, -1, Kind::observe, "观察", "-", "-"},
      {"no buy point", 0, 9, 12, 10, Kind::observe, "观察", "-", "-"},
      {"at the buy point", 10, 9, 12, 10, Kind::inBuyZone, "买点内", "0.00%", "+10.00%"},
      {"a cent above", 10, 0, 12, 10.01, Kind::awaitingPullback, "等回踩", "+0.10%", "-"},
      {"a cent below", 10, 0, 12, 9.99, Kind::belowBuyPoint, "低于买点", "-0.10%", "-"},
      {"at the invalidation price", 10, 9, 12, 9, Kind::invalidated, "已失效", "-10.00%", "0.00%"},
      {"at the no-chase line", 10, 9, 12, 12, Kind::awaitingPullback, "等回踩", "+20.00%",
       "+25.00%"},
      {"above the no-chase line", 10, 0, 12, 12.5, Kind::chasedHigh, "已追高", "+25.00%", "-"},
      {"invalid wins over no-chase", 10, 13, 12, 12.5, Kind::invalidated, "已失效", "+25.00%",
       "-4.00%"},
      {"no-chase wins over the zone", 10, 0, 9, 10, Kind::chasedHigh, "已追高", "0.00%", "-"},
      {"between buy point and no-chase", 10, 9, 12, 11, Kind::awaitingPullback, "等回踩",
       "+10.00%", "+18.18%"},
      {"below the buy point", 10, 9, 0, 9.5, Kind::belowBuyPoint, "低于买点", "-5.00%", "+5.26%"},
      {"without lines, far above", 10, 0, 0, 50, Kind::awaitingPullback, "等回踩", "+400.00%",
       "-"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The entry is passed as both the buy point and the zone bottom, so the zone is the single
    // buy-point price.
    const auto signal =
        ExecutionSignal::fromPrices(c.entry, c.entry, c.invalid, c.noChase, c.current);
    EXPECT_EQ(signal.kind, c.kind);
    EXPECT_EQ(signal.label, c.label);
    EXPECT_EQ(signal.entryGapText, c.entryGap);
    EXPECT_EQ(signal.invalidGapText, c.invalidGap);
    // hasPriceData must be true exactly when the label is anything other than observe.
    EXPECT_EQ(signal.hasPriceData, std::string(c.label) != "观察");
  }
}

TEST(ExecutionSignalTest, StatesCarryTheirTextsColoursAndIcons) {
  // All levels are zero while a price of 10 exists, so the missing buy point alone forces observe.
  const auto observe = ExecutionSignal::fromPrices(0, 0, 0, 0, 10);
  EXPECT_EQ(observe.reason, "缺少现价或买点数据，先按观察处理。");
  EXPECT_EQ(observe.tone, store::Tone::neutral);
  EXPECT_EQ(observe.icon, "visibility");
  // observe() hands out one shared instance, so two calls return the same address.
  EXPECT_EQ(&ExecutionSignal::observe(), &ExecutionSignal::observe());

  const auto inZone = ExecutionSignal::fromPrices(10, 10, 0, 0, 10);
  EXPECT_EQ(inZone.reason, "现价处于参考买点区间，可继续看盘中承接。");
  EXPECT_EQ(inZone.tone, store::Tone::positive);

  const auto invalid = ExecutionSignal::fromPrices(10, 10, 9, 0, 8);
  EXPECT_EQ(invalid.reason, "现价已跌破失效价，先不执行。");
  EXPECT_EQ(invalid.tone, store::Tone::negative);
  EXPECT_EQ(invalid.icon, "block");

  // A price of 12 above the no-chase line of 11 gives chasedHigh with a caution tone.
  const auto chase = ExecutionSignal::fromPrices(10, 10, 0, 11, 12);
  EXPECT_EQ(chase.reason, "现价高于不追高线，等待回踩。");
  EXPECT_EQ(chase.tone, store::Tone::caution);

  const auto wait = ExecutionSignal::fromPrices(10, 10, 0, 0, 11);
  EXPECT_EQ(wait.reason, "现价高于买点但未越过不追高线，等待回踩更稳。");
  EXPECT_EQ(wait.tone, store::Tone::neutral);

  const auto below = ExecutionSignal::fromPrices(10, 10, 0, 0, 9);
  EXPECT_EQ(below.reason, "现价低于参考买点，需确认不是破位下跌。");
  EXPECT_EQ(below.tone, store::Tone::negative);
}

TEST(ExecutionSignalTest, ZoneBottomWidensTheZoneOnlyWhenGiven) {
  // A zone bottom below the buy point widens the zone, so 9.5 lies inside [9, 10].
  EXPECT_EQ(ExecutionSignal::fromPrices(10, 9, 0, 0, 9.5).label, "买点内");
  // When a zone bottom is given, the entry gap is measured from it: (8.1 − 9) / 9 = −10.00%, not
  // from the buy point of 10.
  EXPECT_EQ(ExecutionSignal::fromPrices(10, 9, 0, 0, 8.1).entryGapText, "-10.00%");
  // A zero zone bottom widens nothing, so 9.5 falls below the buy point of 10.
  EXPECT_EQ(ExecutionSignal::fromPrices(10, 0, 0, 0, 9.5).label, "低于买点");
}

TEST(ShadowSignalsTest, CountsLookAtTheFirstTenRowsOnly) {
  auto snapshot = snapshotAt();
  // Rows 1-10: 3 in the zone, 2 waiting, 1 below, 1 chasing, 1 invalid, 2 without price.
  snapshot.shadowRows = {shadowRow("000001", 10, 10),     shadowRow("000002", 10, 10),
                         shadowRow("000003", 10, 10),     shadowRow("000004", 11, 10, 12),
                         shadowRow("000005", 11, 10),     shadowRow("000006", 9, 10),
                         shadowRow("000007", 13, 10, 12), shadowRow("000008", 8, 10, 12, 9),
                         shadowRow("000009", 0, 10),      shadowRow("000010", 10, 0)};
  // Fifteen more rows in the zone that must not be counted.
  for (int i = 0; i < 15; ++i) {
    snapshot.shadowRows.push_back(shadowRow("6000" + std::to_string(10 + i), 10, 10));
  }
  // shadowTopRows keeps pool order and cuts at ten, so entry 9 is 000010. The fifteen later
  // in-zone rows would otherwise raise the in-entry count to 18.
  EXPECT_EQ(shadowTopRows(snapshot).size(), 10u);
  EXPECT_EQ(shadowTopRows(snapshot)[9].code, "000010");
  EXPECT_EQ(shadowInEntryCount(snapshot), 3);
  // The wait count and the risk count each group several states. The expected 3 and 2 come from
  // the ten rows above only.
  EXPECT_EQ(shadowWaitCount(snapshot), 3);
  EXPECT_EQ(shadowRiskCount(snapshot), 2);

  // With fewer than ten rows, all of them are taken.
  snapshot.shadowRows.resize(3);
  EXPECT_EQ(shadowTopRows(snapshot).size(), 3u);
  EXPECT_EQ(shadowInEntryCount(snapshot), 3);
  EXPECT_EQ(shadowRiskCount(snapshot), 0);
}

TEST(ShadowSignalsTest, FlaggedRowCountsAsRiskOnceBesidesItsState) {
  auto snapshot = snapshotAt();
  auto flagged = shadowRow("600519", 10, 10);
  // A flagged row adds one to the risk count however many flags it carries. It still counts under
  // its own state, so this in-zone row keeps the in-entry count at 1.
  flagged.flags = {"接近涨停", "换手率异常"};
  auto chasingFlagged = shadowRow("600520", 13, 10, 12);
  // Any flag string, even "null", marks the row as flagged.
  chasingFlagged.flags = {"null"};
  snapshot.shadowRows = {flagged, chasingFlagged};
  EXPECT_EQ(shadowInEntryCount(snapshot), 1);
  EXPECT_EQ(shadowRiskCount(snapshot), 2);
  EXPECT_TRUE(shadowTopRows(snapshotAt()).empty());
}

}  // namespace
}  // namespace zorvane::analytics
