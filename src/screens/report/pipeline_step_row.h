#pragma once

// One pipeline step as a table row (38 high): name, status badge, elapsed time and message.
// Drawn into lazily built lists; the heading band uses `tableColumns()`.

#include "screens/report/table_columns.h"
#include "store/pipeline_step.h"

#include <QStringList>

class QPainter;

namespace zorvane::report {

class PipelineStepRow {
 public:
  // 步骤 (relative 24), 状态 (72), 耗时 (72), 摘要 (relative 30).
  static const TableColumns& tableColumns();
  // Name, status label, elapsed time and summary, as shown.
  static QStringList cellTexts(const store::PipelineStep& step);
  static void paint(QPainter& painter, const QRect& rect, const store::PipelineStep& step);
  // The message, or "-" when it is empty.
  static QString messageText(const store::PipelineStep& step);

  static constexpr int kHeight = 38;
};

}  // namespace zorvane::report
