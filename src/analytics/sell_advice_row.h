#pragma once

// Sell advice for one open manual position, judged against its own price lines and the shadow
// plan of the same stock.

#include "snapshot/dashboard_snapshot.h"
#include "store/holding_row.h"
#include "store/shadow_row.h"
#include "store/tone.h"

#include <string>
#include <vector>

namespace zorvane::analytics {

struct SellAdviceRow {
  std::string code;
  std::string name;
  // The shadow price when the position's code is priced in the pool, else the buy price.
  double currentPrice = 0;
  double buyPrice = 0;
  // Floating profit or loss in percent of the buy price; 0 without a buy price.
  double pnlPercent = 0;
  // "执行止损", "减仓/退出", "分批止盈", "不加仓", "持有观察" or "风险复核".
  std::string action;
  std::string reason;
  store::Tone tone = store::Tone::neutral;

  // `shadow` is the pool's row of the position's code, or null.
  static SellAdviceRow fromHolding(const store::HoldingRow& holding,
                                   const store::ShadowRow* shadow);
};

// One row per open position (side not "CLOSED" in any case), in file order; each position is
// paired with the last pool row of its code.
std::vector<SellAdviceRow> sellAdviceRows(const snapshot::DashboardSnapshot& snapshot);

}  // namespace zorvane::analytics
