/*
 * Declares the pipeline step table's four columns once and paints a step by handing it to that
 * declaration. The same declaration also gives the column layout used by the heading band through
 * tableColumns(), so row cells and headings stay aligned.
 */
#include "screens/pipeline/pipeline_step_row.h"

#include "screens/kit/cell_painter.h"
#include "screens/kit/palette.h"
#include "screens/page/qt_text.h"

#include <QPainter>

namespace zorvane::screens {

const table::TableDeclaration<store::PipelineStep>& PipelineStepRow::table() {
  using table::CellWeight;
  using table::TableCell;
  using Step = store::PipelineStep;
  // A function-local static, built on the first call and shared by every later call, so all step
  // rows and the heading use one column set.
  static const table::TableDeclaration<Step> declaration(
      QStringLiteral("系统刷新进度"),
      {
          {.heading = QStringLiteral("步骤"),
           .width = 24,
           .cell = [](const Step& s) { return TableCell::plain(toQString(s.name)); },
           .look = {12, CellWeight::Bold}},
          {.heading = QStringLiteral("状态"),
           .width = 72,
           .fixed = true,
           .cell =
               [](const Step& s) {
                 // The status text takes the colour that the palette maps from the step's own
                 // tone.
                 return TableCell::plain(toQString(s.statusLabel()),
                                         Palette::tone(s.tone()));
               },
           .look = {12, CellWeight::Heavy, {}, true}},
          {.heading = QStringLiteral("耗时"),
           .width = 72,
           .fixed = true,
           .cell = [](const Step& s) { return TableCell::plain(toQString(s.elapsedText())); },
           .look = {12, CellWeight::Bold}},
          {.heading = QStringLiteral("摘要"),
           .width = 30,
           .cell = [](const Step& s) { return TableCell::plain(messageText(s)); },
           .look = {12, CellWeight::Regular, Palette::secondaryGrey()}},
      });
  return declaration;
}

QString PipelineStepRow::messageText(const store::PipelineStep& step) {
  // An empty message becomes "-" instead of an empty summary cell.
  return step.message.empty() ? QStringLiteral("-") : toQString(step.message);
}

void PipelineStepRow::paint(QPainter& painter, const QRect& rect, const store::PipelineStep& step) {
  table().paint(painter, rect, step);
}

}  // namespace zorvane::screens
