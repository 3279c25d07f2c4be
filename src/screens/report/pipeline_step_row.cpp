/*
 * Turns a store::PipelineStep into a four-column row. cellTexts gives the texts, and paint draws
 * them into the cells that the shared column layout cuts from the row rect, so both must keep the
 * same order.
 */
#include "screens/report/pipeline_step_row.h"

#include "screens/report/cell_painter.h"
#include "screens/report/palette.h"

#include <QPainter>

namespace zorvane::report {

const TableColumns& PipelineStepRow::tableColumns() {
  // The columns are built once on first call and shared by every row and by the heading band.
  static const TableColumns columns{
      TableColumns::relativeColumn(QStringLiteral("步骤"), 24),
      TableColumns::fixedColumn(QStringLiteral("状态"), 72),
      TableColumns::fixedColumn(QStringLiteral("耗时"), 72),
      TableColumns::relativeColumn(QStringLiteral("摘要"), 30),
  };
  return columns;
}

QString PipelineStepRow::messageText(const store::PipelineStep& step) {
  // An empty message shows as "-", so the summary cell is never blank.
  return step.message.empty() ? QStringLiteral("-") : QString::fromStdString(step.message);
}

QStringList PipelineStepRow::cellTexts(const store::PipelineStep& step) {
  return {QString::fromStdString(step.name), QString::fromStdString(step.statusLabel()),
          QString::fromStdString(step.elapsedText()), messageText(step)};
}

void PipelineStepRow::paint(QPainter& painter, const QRect& rect, const store::PipelineStep& step) {
  const auto cells = tableColumns().cells(rect);
  const QStringList texts = cellTexts(step);
  CellPainter::text(painter, cells[0], texts[0], Palette::boldFont(12), Palette::ink());
  // The status is a badge in the step's ARGB colour, not plain text.
  CellPainter::badge(painter, cells[1], texts[1], Palette::fromArgb(step.color()));
  CellPainter::text(painter, cells[2], texts[2], Palette::boldFont(12), Palette::ink());
  CellPainter::text(painter, cells[3], texts[3], Palette::font(12), Palette::secondaryGrey());
}

}  // namespace zorvane::report
