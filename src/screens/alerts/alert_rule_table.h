#pragma once

// The columns of the trader's own alert rules ("我的提醒"): 代码, 名称, 条件, 现价, 涨跌幅,
// 状态, 到期, 备注 and 上次触发. The rules panel paints these cells, and copies and exports
// write them.

#include "analytics/alert_rule_status.h"
#include "screens/table/table_declaration.h"
#include "screens/table/table_text.h"

namespace zorvane::snapshot {
struct DashboardSnapshot;
}

namespace zorvane::screens {

class AlertRuleTable {
 public:
  static const table::TableDeclaration<analytics::AlertRuleStatus>& table();
  static const table::TableColumns& tableColumns() { return table().layout(); }
  // Every rule of the snapshot in file order.
  static table::TableText tableText(const snapshot::DashboardSnapshot& snapshot);
};

}  // namespace zorvane::screens
