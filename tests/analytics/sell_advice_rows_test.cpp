/*
 * Tests SellAdviceRow::fromHolding and sellAdviceRows. fromHolding picks a sell action for a
 * holding from its own hard stop and target and from the paired shadow row's price, no-chase line
 * and invalidation price. sellAdviceRows builds such rows for the open positions in a snapshot.
 * The rule table shows that the first rule that matches decides: hard stop, then shadow
 * invalidation, then target, then no-chase, then a loss review, else hold.
 */
#include "analytics/sell_advice_row.h"

#include "analytics_fixtures.h"

#include <gtest/gtest.h>

namespace zorvane::analytics {
namespace {

using testing::holding;
using testing::shadowRow;
using testing::snapshotAt;

// One rule case. paired decides whether the shadow row is passed at all, and current is the price
// the advice must report.
struct AdviceCase {
  const char* name;
  double buy, hardStop, target;
  bool paired;
  double price, noChase, invalid;
  const char* action;
  double current;
};

TEST(SellAdviceTest, FirstMatchingRuleWins) {
  const AdviceCase cases[] = {
      {"unpriced: judged at the buy price", 10, 0, 0, false, 0, 0, 0, "持有观察", 10},
      {"unpriced with stop at the buy price", 10, 10, 0, false, 0, 0, 0, "执行止损", 10},
      {"unpriced with target at the buy price", 10, 0, 10, false, 0, 0, 0, "分批止盈", 10},
      {"paired row without price counts as unpaired", 10, 0, 0, true, 0, 0, 20, "持有观察", 10},
      {"exactly at the hard stop", 10, 9.5, 0, true, 9.5, 0, 0, "执行止损", 9.5},
      {"hard stop wins over target", 10, 9.5, 9, true, 9.2, 0, 0, "执行止损", 9.2},
      {"at the shadow invalidation", 10, 0, 0, true, 9.1, 0, 9.1, "减仓/退出", 9.1},
      {"invalidation wins over target", 10, 0, 9, true, 9.1, 0, 9.5, "减仓/退出", 9.1},
      {"exactly at the target", 10, 0, 11, true, 11, 0, 0, "分批止盈", 11},
      {"target wins over no-chase", 10, 0, 11, true, 12, 11.5, 0, "分批止盈", 12},
      {"exactly at the no-chase line", 10, 0, 0, true, 11.5, 11.5, 0, "持有观察", 11.5},
      {"above the no-chase line", 10, 0, 0, true, 11.6, 11.5, 0, "不加仓", 11.6},
      {"loss of 3 percent", 10, 0, 0, true, 9.7, 0, 0, "持有观察", 9.7},
      {"loss of 4 percent", 10, 0, 0, true, 9.6, 0, 0, "风险复核", 9.6},
      {"loss of exactly 3.5 percent", 100, 0, 0, true, 96.5, 0, 0, "风险复核", 96.5},
      {"no buy price never reaches review", 0, 0, 0, true, 1, 0, 0, "持有观察", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto position = holding("600000", c.buy, c.hardStop, c.target);
    const auto shadow = shadowRow("600000", c.price, 0, c.noChase, c.invalid);
    // fromHolding does no lookup by code. The caller chooses the pairing by passing a pointer or
    // nullptr.
    const auto advice = SellAdviceRow::fromHolding(position, c.paired ? &shadow : nullptr);
    EXPECT_EQ(advice.action, c.action);
    EXPECT_DOUBLE_EQ(advice.currentPrice, c.current);
    EXPECT_DOUBLE_EQ(advice.buyPrice, c.buy);
  }
}

TEST(SellAdviceTest, CarriesReasonColourAndProfit) {
  const auto position = holding("600000", 10, 0, 0);
  const auto shadow = shadowRow("600000", 9.6);
  const auto advice = SellAdviceRow::fromHolding(position, &shadow);
  EXPECT_EQ(advice.code, "600000");
  EXPECT_EQ(advice.name, "持600000");
  // The P&L is (9.6 − 10) / 10 = −4%, past the 3.5% review line, hence the caution tone.
  EXPECT_NEAR(advice.pnlPercent, -4.0, 1e-9);
  EXPECT_EQ(advice.reason, "持仓浮亏超过 3.5%。");
  EXPECT_EQ(advice.tone, store::Tone::caution);

  const struct {
    double price, hardStop, target, noChase, invalid;
    const char* reason;
    store::Tone tone;
  } texts[] = {
      {9, 9.5, 0, 0, 0, "现价跌破硬止损。", store::Tone::negative},
      {9, 0, 0, 0, 9.5, "现价跌破影子失效价。", store::Tone::negative},
      {12, 0, 11, 0, 0, "现价达到第一目标价。", store::Tone::positive},
      {12, 0, 0, 11, 0, "高于不追高线，只管理已有仓位。", store::Tone::caution},
      {10.5, 0, 0, 0, 0, "未触发止损/止盈条件。", store::Tone::neutral},
  };
  for (const auto& t : texts) {
    const auto row = shadowRow("600000", t.price, 0, t.noChase, t.invalid);
    const auto result =
        SellAdviceRow::fromHolding(holding("600000", 10, t.hardStop, t.target), &row);
    EXPECT_EQ(result.reason, t.reason);
    EXPECT_EQ(result.tone, t.tone);
  }
}

TEST(SellAdviceTest, RowsForOpenPositionsPairedWithTheLastPoolRow) {
  auto snapshot = snapshotAt();
  // Both pool rows have code 000001; the later one, priced 8, is the one paired.
  snapshot.shadowRows = {shadowRow("000001", 20), shadowRow("000001", 8)};
  // Sides "closed" and "CLOSED" are both dropped, so the closed check ignores letter case.
  snapshot.positions = {holding("000001", 10, 9), holding("000002", 10, 0, 0, "closed"),
                        holding("000003", 10), holding("000004", 10, 0, 0, "CLOSED")};
  const auto rows = sellAdviceRows(snapshot);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].code, "000001");
  // A price of 8 is under the hard stop of 9, so the stop rule fires.
  EXPECT_DOUBLE_EQ(rows[0].currentPrice, 8);
  EXPECT_EQ(rows[0].action, "执行止损");
  EXPECT_EQ(rows[1].code, "000003");
  EXPECT_EQ(rows[1].action, "持有观察");
  // 000003 has no pool row, so its price is its buy price and P&L is 0.
  EXPECT_DOUBLE_EQ(rows[1].pnlPercent, 0);

  snapshot.positions = {holding("000002", 10, 0, 0, "closed")};
  EXPECT_TRUE(sellAdviceRows(snapshot).empty());
}

}  // namespace
}  // namespace zorvane::analytics
