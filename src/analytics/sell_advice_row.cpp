/*
 * Turns each open position into one sell-side advice row, pairing it by code with the shadow
 * pool's row for a current price. fromHolding picks the first matching rule in order: hard stop,
 * shadow invalidation, target, no-chase line, then a -3.5% P&L split between holding and review.
 * Without a priced shadow row the buy price stands in as current, so pnl is 0 and only the
 * holding's own stop and target can fire.
 */
#include "analytics/sell_advice_row.h"

#include "store/shadow_pool_index.h"

namespace zorvane::analytics {

SellAdviceRow SellAdviceRow::fromHolding(const store::HoldingRow& holding,
                                         const store::ShadowRow* shadow) {
  // A paired row without a price counts as no paired row.
  if (shadow != nullptr && !(shadow->price > 0)) {
    shadow = nullptr;
  }
  const double current = shadow != nullptr ? shadow->price : holding.buyPrice;
  // pnl is the percent move from the buy price: buy 10 and current 9.6 give -4, which is below
  // -3.5, so 风险复核 applies if nothing earlier matched. A buy price of 0 or less gives 0.
  const double pnl =
      holding.buyPrice > 0 ? (current - holding.buyPrice) / holding.buyPrice * 100 : 0;

  const char* action = nullptr;
  const char* reason = nullptr;
  store::Tone tone = store::Tone::neutral;
  if (holding.hardStop > 0 && current <= holding.hardStop) {
    action = "执行止损";
    reason = "现价跌破硬止损。";
    tone = store::Tone::negative;
  } else if (shadow != nullptr && shadow->invalidBelow > 0 && current <= shadow->invalidBelow) {
    action = "减仓/退出";
    reason = "现价跌破影子失效价。";
    tone = store::Tone::negative;
  } else if (holding.targetPrice > 0 && current >= holding.targetPrice) {
    action = "分批止盈";
    reason = "现价达到第一目标价。";
    tone = store::Tone::positive;
  } else if (shadow != nullptr && shadow->noChaseAbove > 0 && current > shadow->noChaseAbove) {
    action = "不加仓";
    reason = "高于不追高线，只管理已有仓位。";
    tone = store::Tone::caution;
  } else if (pnl > -3.5) {
    action = "持有观察";
    reason = "未触发止损/止盈条件。";
    tone = store::Tone::neutral;
  } else {
    action = "风险复核";
    reason = "持仓浮亏超过 3.5%。";
    tone = store::Tone::caution;
  }
  return SellAdviceRow{holding.code, holding.name, current, holding.buyPrice,
                       pnl,          action,       reason,  tone};
}

std::vector<SellAdviceRow> sellAdviceRows(const snapshot::DashboardSnapshot& snapshot) {
  const store::ShadowPoolIndex pool(snapshot.shadowRows);
  std::vector<SellAdviceRow> rows;
  for (const auto& position : snapshot.positions) {
    // Closed positions are skipped; the rest keep the snapshot's order.
    if (position.isClosed()) {
      continue;
    }
    rows.push_back(SellAdviceRow::fromHolding(position, pool.rowFor(position.code)));
  }
  return rows;
}

}  // namespace zorvane::analytics
