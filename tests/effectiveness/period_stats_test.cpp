/*
 * Checks PeriodStats, the sample count, win rate and mean return of one horizon. It is built from
 * raw returns or read leniently from JSON, and it is printed as text and written back to JSON.
 */
#include "effectiveness/period_stats.h"

#include <gtest/gtest.h>

namespace zorvane::effectiveness {
namespace {

TEST(PeriodStats, FromReturnsCountsWinsStrictlyAboveZero) {
  // Two of the four returns are above 0, so the win rate is 50%, and the mean is 4 / 4 = 1.
  const auto stats = PeriodStats::fromReturns("T+3", {2.0, 0.0, -1.0, 3.0});
  EXPECT_EQ(stats.title, "T+3");
  EXPECT_EQ(stats.count, 4);
  EXPECT_DOUBLE_EQ(stats.winRate, 50.0);
  EXPECT_DOUBLE_EQ(stats.avgReturn, 1.0);
  EXPECT_EQ(stats.winText(), "50.00%");
  // A positive mean is printed with a leading plus and two decimals.
  EXPECT_EQ(stats.avgText(), "+1.00%");
  EXPECT_EQ(stats.countText(), "样本数 4");
}

TEST(PeriodStats, EmptyAndLosingSamplesReadAsDashes) {
  const auto none = PeriodStats::fromReturns("T+10", {});
  EXPECT_EQ(none.count, 0);
  EXPECT_EQ(none.winRate, 0);
  EXPECT_EQ(none.avgText(), "-");
  EXPECT_EQ(none.winText(), "-");
  EXPECT_EQ(none.countText(), "样本数 -");

  // A win rate of exactly 0 over real samples shows "-%"; 0 itself is not a win.
  const auto losing = PeriodStats::fromReturns("T+1", {0.0, -2.5});
  EXPECT_EQ(losing.winText(), "-%");
  // A negative mean keeps its own sign: (0 − 2.5) / 2 = −1.25.
  EXPECT_EQ(losing.avgText(), "-1.25%");

  EXPECT_EQ(PeriodStats::empty().title, "-");
}

TEST(PeriodStats, FromJsonReadsLenientlyAndRoundsTheCount) {
  const auto stats = PeriodStats::fromJson(
      "T+5", store::Json::parse(R"({"count": "12.5", "win_rate": " 61.5 ", "avg_return_pct": true})"));
  // The count text "12.5" rounds to 13, the win-rate text is trimmed, and a boolean mean reads as
  // 0.
  EXPECT_EQ(stats.count, 13);
  EXPECT_DOUBLE_EQ(stats.winRate, 61.5);
  EXPECT_EQ(stats.avgReturn, 0);

  // A count given as the text "NaN" leaves the count at 0.
  const auto broken = PeriodStats::fromJson("T+1", store::Json::parse(R"({"count": "NaN"})"));
  EXPECT_EQ(broken.count, 0);
}

TEST(PeriodStats, ToJsonKeepsKeyOrderAndTypes) {
  const auto json = PeriodStats::fromReturns("T+10", {1.0, 2.0}).toJson();
  // The win rate is written as a floating value (100.0) even when whole, and the keys keep the
  // order title, count, win_rate, avg_return.
  EXPECT_EQ(json.dump(), R"({"title":"T+10","count":2,"win_rate":100.0,"avg_return":1.5})");
}

}  // namespace
}  // namespace zorvane::effectiveness
