#pragma once

// One past recommendation (44 high): date, rank, stock, score, the four returns and buyability.

#include "effectiveness/shadow_history_record.h"
#include "screens/table/table_declaration.h"

#include <QStringList>

class QPainter;

namespace zorvane::screens {

class ReviewRecordRow {
 public:
  using Entry = const effectiveness::ShadowHistoryRecord*;
  // 日期 14, 排名 (56), 股票 22, 评分 10, T+1 10, T+3 10, T+5 10, T+10 10, 买点 22.
  static const table::TableDeclaration<Entry>& table();
  static const table::TableColumns& tableColumns() { return table().layout(); }
  static constexpr int kHeight = 44;
};

}  // namespace zorvane::screens
