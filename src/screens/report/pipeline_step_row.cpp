#include "screens/report/pipeline_step_row.h"

#include "screens/report/cell_painter.h"
#include "screens/report/palette.h"

#include <QPainter>

namespace zorvane::report {

const TableColumns& PipelineStepRow::tableColumns() {
  static const TableColumns columns{
      TableColumns::relativeColumn(QStringLiteral("步骤"), 24),
      TableColumns::fixedColumn(QStringLiteral("状态"), 72),
      TableColumns::fixedColumn(QStringLiteral("耗时"), 72),
      TableColumns::relativeColumn(QStringLiteral("摘要"), 30),
  };
  return columns;
}

QString PipelineStepRow::messageText(const store::PipelineStep& step) {
  return step.message.empty() ? QStringLiteral("-") : QString::fromStdString(step.message);
}

void PipelineStepRow::paint(QPainter& painter, const QRect& rect, const store::PipelineStep& step) {
  const auto cells = tableColumns().cells(rect);
  CellPainter::text(painter, cells[0], QString::fromStdString(step.name), Palette::boldFont(12),
                    Palette::ink());
  CellPainter::badge(painter, cells[1], QString::fromStdString(step.statusLabel()),
                     Palette::fromArgb(step.color()));
  CellPainter::text(painter, cells[2], QString::fromStdString(step.elapsedText()),
                    Palette::boldFont(12), Palette::ink());
  CellPainter::text(painter, cells[3], messageText(step), Palette::font(12),
                    Palette::secondaryGrey());
}

}  // namespace zorvane::report
