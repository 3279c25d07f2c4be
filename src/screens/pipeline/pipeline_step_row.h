#pragma once

// One pipeline step as a table row (38 high): name, status badge, elapsed time and message.
// Drawn into lazily built lists; the heading band uses `tableColumns()`.

#include "screens/table/table_declaration.h"
#include "store/pipeline_step.h"

#include <QStringList>

class QPainter;

namespace zorvane::screens {

class PipelineStepRow {
 public:
  // 步骤 (relative 24), 状态 (72), 耗时 (72), 摘要 (relative 30).
  static const table::TableDeclaration<store::PipelineStep>& table();
  static const table::TableColumns& tableColumns() { return table().layout(); }
  static void paint(QPainter& painter, const QRect& rect, const store::PipelineStep& step);
  // The message, or "-" when it is empty.
  static QString messageText(const store::PipelineStep& step);

  static constexpr int kHeight = 38;
};

}  // namespace zorvane::screens
