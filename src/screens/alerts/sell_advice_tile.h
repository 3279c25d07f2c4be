#pragma once

// One piece of sell advice as a table row (46 high): stock, current price, cost, profit or
// loss, the action badge and the reason.

#include "analytics/sell_advice_row.h"
#include "screens/table/table_declaration.h"
#include "screens/table/table_text.h"

#include <QStringList>

class QPainter;

namespace zorvane::snapshot {
struct DashboardSnapshot;
}

namespace zorvane::screens {

class SellAdviceTile {
 public:
  // 股票 22, 现价 12, 成本 12, 盈亏 12, 动作 16, 原因 28 (relative).
  static const table::TableDeclaration<analytics::SellAdviceRow>& table();
  static const table::TableColumns& tableColumns() { return table().layout(); }
  static table::TableText tableText(const snapshot::DashboardSnapshot& snapshot);
  static void paint(QPainter& painter, const QRect& rect, const analytics::SellAdviceRow& row);

  static constexpr int kHeight = 46;
};

}  // namespace zorvane::screens
