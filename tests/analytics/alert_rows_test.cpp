/*
 * Checks how alertRows builds the alert list from a snapshot's shadow pool and positions. Each
 * test builds a snapshot with the fixtures, runs alertRows, and asserts the titles, detail texts,
 * icons, tones and order. Together the tests pin down three kinds of alert, position alerts first
 * and pool candidates after, with a fallback row when nothing else fires.
 */
#include "analytics/alert_row.h"

#include "analytics_fixtures.h"

#include <gtest/gtest.h>

namespace zorvane::analytics {
namespace {

using testing::holding;
using testing::localTime;
using testing::shadowRow;
using testing::snapshotAt;

// Collects only the titles, so a whole list can be compared in one assertion.
std::vector<std::string> titles(const std::vector<AlertRow>& rows) {
  std::vector<std::string> out;
  for (const auto& row : rows) out.push_back(row.title);
  return out;
}

TEST(AlertRowsTest, EmptySnapshotHasNoAlerts) { EXPECT_TRUE(alertRows(snapshotAt()).empty()); }

TEST(AlertRowsTest, FallsBackToThePoolsFirstRow) {
  auto snapshot = snapshotAt();
  // Price 11 is above buy point 10, so this row raises no alert of its own and the fallback must
  // supply the only row.
  auto first = shadowRow("600519", 11, 10);  // waiting, no alert of its own
  first.name = "贵州茅台";
  first.score = 88.456;
  snapshot.shadowRows = {first, shadowRow("000001", 0, 10)};
  const auto rows = alertRows(snapshot);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].title, "影子首位");
  // The score 88.456 is shown with two decimals, 88.46. The time column is the snapshot's load
  // time.
  EXPECT_EQ(rows[0].detail, "贵州茅台 600519 评分 88.46");
  EXPECT_EQ(rows[0].icon, "stars");
  EXPECT_EQ(rows[0].tone, store::Tone::positive);
  EXPECT_EQ(rows[0].time, "10:15:30");
}

TEST(AlertRowsTest, PositionWithoutShadowPriceOnlyGetsTheMissingPriceAlert) {
  auto snapshot = snapshotAt();
  // A pool row priced 0 counts as having no price, the same as 000001, which is not in the pool at
  // all.
  snapshot.shadowRows = {shadowRow("000002", 0, 10, 0, 50)};
  // Both positions would hit their hard stop if they were priced.
  snapshot.positions = {holding("000001", 10, 99), holding("000002", 10, 99)};
  const auto rows = alertRows(snapshot);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].title, "持000001 缺少最新影子价格");
  EXPECT_EQ(rows[0].detail, "000001 暂未进入当前影子池，先按持仓纪律观察。");
  EXPECT_EQ(rows[0].tone, store::Tone::neutral);
  EXPECT_EQ(rows[0].icon, "info");
  EXPECT_EQ(rows[1].title, "持000002 缺少最新影子价格");
}

TEST(AlertRowsTest, PositionAlertsInFixedOrderWithTheirNumbers) {
  auto snapshot = snapshotAt();
  // Price 9.00, hard stop 9.20, shadow invalidation 9.10, buy point 9.50 (so "低于买点" too).
  snapshot.shadowRows = {shadowRow("600000", 9, 9.5, 0, 9.1)};
  snapshot.positions = {holding("600000", 10, 9.2)};
  const auto rows = alertRows(snapshot);
  ASSERT_EQ(rows.size(), 2u);  // the candidate itself is invalid: no candidate alert
  EXPECT_EQ(rows[0].title, "持600000 跌破硬止损");
  // The price and the invalidation price are shown with two decimals and the hard stop with three,
  // 9.200.
  EXPECT_EQ(rows[0].detail, "现价 9.00 <= 止损 9.200");
  EXPECT_EQ(rows[0].tone, store::Tone::negative);
  EXPECT_EQ(rows[1].title, "持600000 跌破影子失效价");
  EXPECT_EQ(rows[1].detail, "现价 9.00 <= 失效价 9.10");
  EXPECT_EQ(rows[1].icon, "block");
}

TEST(AlertRowsTest, ThresholdsHitExactly) {
  auto snapshot = snapshotAt();
  snapshot.shadowRows = {
      shadowRow("000001", 9.2, 0),          // at the hard stop
      shadowRow("000002", 12.5, 0),         // at the target
      shadowRow("000003", 9.1, 0, 0, 9.1),  // at the invalidation price
      shadowRow("000004", 12, 0, 12),       // at the no-chase line: no alert
      shadowRow("000005", 12.01, 0, 12),    // above it
  };
  snapshot.positions = {holding("000001", 10, 9.2), holding("000002", 10, 0, 12.5),
                        holding("000003", 10), holding("000004", 10), holding("000005", 10)};
  const auto rows = alertRows(snapshot);
  // The hard stop, the target and the invalidation price fire on equality, while the no-chase line
  // needs a price strictly above it, so 000004 at exactly 12 is missing from the list.
  ASSERT_EQ(titles(rows),
            (std::vector<std::string>{"持000001 跌破硬止损", "持000002 到达目标价",
                                      "持000003 跌破影子失效价", "持000005 高于不追高线"}));
  EXPECT_EQ(rows[1].detail, "现价 12.50 >= 目标 12.500");
  EXPECT_EQ(rows[1].icon, "flag");
  EXPECT_EQ(rows[1].tone, store::Tone::positive);
  EXPECT_EQ(rows[3].detail, "现价 12.01 > 不追高 12.00，不适合加仓追。");
  EXPECT_EQ(rows[3].tone, store::Tone::caution);
  EXPECT_EQ(rows[3].icon, "trending_up");
}

TEST(AlertRowsTest, ClosedPositionsInAnyCaseAreSkipped) {
  auto snapshot = snapshotAt();
  snapshot.shadowRows = {shadowRow("000001", 11, 10)};
  // Status is compared without regard to case, so all three are skipped. This includes 000009,
  // which would otherwise raise a missing-price alert.
  snapshot.positions = {holding("000001", 10, 99, 0, "CLOSED"),
                        holding("000001", 10, 99, 0, "closed"),
                        holding("000009", 10, 0, 0, "Closed")};
  const auto rows = alertRows(snapshot);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].title, "影子首位");
}

TEST(AlertRowsTest, CandidateAlertsForTopTenInZoneOrBelow) {
  auto snapshot = snapshotAt(localTime(2026, 5, 8, 9, 5, 7));
  auto top = shadowRow("600519", 10, 10);
  top.name = "贵州茅台";
  top.score = 0;
  snapshot.shadowRows = {top, shadowRow("000002", 11, 10), shadowRow("000003", 9, 10)};
  for (int i = 0; i < 10; ++i) {  // ranks 4-13, all in the zone; only 4-10 count
    snapshot.shadowRows.push_back(shadowRow("30000" + std::to_string(i), 10, 10));
  }
  const auto rows = alertRows(snapshot);
  // The count is 9: rank 1 in the zone, rank 2 above its buy point with no alert, rank 3 below it,
  // and ranks 4 to 10 of the ten added rows.
  ASSERT_EQ(rows.size(), 9u);
  EXPECT_EQ(rows[0].title, "贵州茅台 买点内");
  // A score of 0 is shown as "-".
  EXPECT_EQ(rows[0].detail, "#1 600519 评分 - · 现价处于参考买点区间，可继续看盘中承接。");
  EXPECT_EQ(rows[0].icon, "stars");
  EXPECT_EQ(rows[0].tone, store::Tone::positive);
  // With no name set, the title uses "名" followed by the code.
  EXPECT_EQ(rows[1].title, "名000003 低于买点");
  EXPECT_EQ(rows[1].detail.substr(0, 10), "#3 000003 ");
  EXPECT_EQ(rows[1].icon, "info");
  EXPECT_EQ(rows[1].tone, store::Tone::negative);
  EXPECT_EQ(rows[8].detail.substr(0, 4), "#10 ");
  for (const auto& row : rows) EXPECT_EQ(row.time, "09:05:07");
}

TEST(AlertRowsTest, AtMostTwelvePositionAlertsComeFirst) {
  auto snapshot = snapshotAt();
  for (int i = 0; i < 15; ++i) {
    const std::string code = "6000" + std::to_string(10 + i);
    snapshot.shadowRows.push_back(shadowRow(code, 10, 10));  // all in the zone
    snapshot.positions.push_back(holding(code, 12, 11));     // all below their hard stop
  }
  const auto rows = alertRows(snapshot);
  // Fifteen hard-stop alerts and fifteen in-zone candidates produce exactly twelve rows, all of
  // them position alerts in position order, so no candidate reaches the list.
  ASSERT_EQ(rows.size(), 12u);
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(rows[i].title, "持6000" + std::to_string(10 + i) + " 跌破硬止损");
  }
}

TEST(AlertRowsTest, RepeatedCodeInThePoolUsesTheLaterRowForPositions) {
  auto snapshot = snapshotAt();
  // If the earlier row, priced 0, were used, the position would get the missing-price alert
  // instead of the hard-stop one.
  snapshot.shadowRows = {shadowRow("000001", 0, 10), shadowRow("000001", 8, 10)};
  snapshot.positions = {holding("000001", 10, 9)};
  const auto rows = alertRows(snapshot);
  ASSERT_GE(rows.size(), 1u);
  EXPECT_EQ(rows[0].title, "持000001 跌破硬止损");
  EXPECT_EQ(rows[0].detail, "现价 8.00 <= 止损 9.000");
}

}  // namespace
}  // namespace zorvane::analytics
