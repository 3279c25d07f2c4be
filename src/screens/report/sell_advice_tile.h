#pragma once

// One piece of sell advice as a table row (46 high): stock, current price, cost, profit or
// loss, the action badge and the reason.

#include "analytics/sell_advice_row.h"
#include "screens/report/table_columns.h"

#include <QStringList>

class QPainter;

namespace zorvane::report {

class SellAdviceTile {
 public:
  // 股票 22, 现价 12, 成本 12, 盈亏 12, 动作 16, 原因 28 (relative).
  static const TableColumns& tableColumns();
  // Name, code, current price, cost, profit or loss, action and reason, as shown.
  static QStringList cellTexts(const analytics::SellAdviceRow& row);
  static QStringList textHeadings();
  static void paint(QPainter& painter, const QRect& rect, const analytics::SellAdviceRow& row);

  static constexpr int kHeight = 46;
};

}  // namespace zorvane::report
