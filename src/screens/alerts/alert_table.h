#pragma once

// The columns of the alert list as a table: 提醒 (the title, in the alert's colour), 时间 and
// 详情. The alert tiles show these cells, and copies and exports write them.

#include "analytics/alert_row.h"
#include "screens/table/table_declaration.h"
#include "screens/table/table_text.h"

namespace zorvane::snapshot {
struct DashboardSnapshot;
}

namespace zorvane::screens {

class AlertTable {
 public:
  static const table::TableDeclaration<analytics::AlertRow>& table();
  // The alert list of the snapshot: title, time and detail.
  static table::TableText tableText(const snapshot::DashboardSnapshot& snapshot);
};

}  // namespace zorvane::screens
