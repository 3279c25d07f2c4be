#pragma once

#include "screens/table/table_header.h"

namespace zorvane::screens {

// The heading band of the shadow table (42 high): 排名, 股票, 评分, 现价, 涨跌幅, 参考买点, 不追高,
// 失效价, 执行. Its columns are shared with ShadowOnlyDataRow.
class ShadowOnlyHeader : public table::TableHeader {
 public:
  explicit ShadowOnlyHeader(QWidget* parent = nullptr);

  static const table::TableColumns& tableColumns();
  static constexpr int kHeight = 42;
};

}  // namespace zorvane::screens
