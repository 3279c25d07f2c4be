/*
 * A fixed-height widget that wraps a dashboard panel showing at most the last eight steps of a
 * snapshot's pipeline, with the last error or the last success time as the caption. Nothing is
 * shown until setSnapshot first gets a non-null snapshot. The painted rows and the copied text
 * both come from shownSteps, so they list the same steps.
 */
#include "screens/pipeline/pipeline_progress_panel.h"

#include "screens/kit/dashboard_panel.h"
#include "screens/kit/elided_label.h"
#include "screens/page/qt_text.h"
#include "screens/pipeline/pipeline_step_row.h"
#include "screens/table/painted_row_list.h"
#include "screens/table/table_header.h"
#include "snapshot/dashboard_snapshot.h"
#include "store/text_formats.h"

#include <QVBoxLayout>

namespace zorvane::screens {

PipelineProgressPanel::PipelineProgressPanel(QWidget* parent) : QWidget(parent) {
  setFixedHeight(kHeight);
  DashboardPanel* panel = DashboardPanel::fill(this);
  QVBoxLayout* column = panel->contentLayout();
  caption_ = panel->addTitleBar(QStringLiteral("系统刷新进度"));
  auto* header = new table::TableHeader(PipelineStepRow::tableColumns(), 34);
  column->addWidget(header);
  list_ = new table::PaintedRowList(PipelineStepRow::kHeight);
  header->followList(list_);
  list_->setEmptyText(QStringLiteral("暂无刷新步骤记录"));
  column->addWidget(list_, 1);
}

QString PipelineProgressPanel::captionText(const store::PipelineStatus& status) {
  if (!status.lastError.empty()) {
    return QStringLiteral("最近错误：") + toQString(status.lastError);
  }
  return QStringLiteral("最近成功：") +
         toQString(store::_shortDateTime(status.lastSuccessAt));
}

std::vector<store::PipelineStep> PipelineProgressPanel::shownSteps(
    const store::PipelineStatus& status) {
  // Keeps the tail: 12 steps give steps 4 to 11, 3 steps give all three, and no steps give an
  // empty list.
  const std::size_t count = std::min<std::size_t>(8, status.steps.size());
  return {status.steps.end() - static_cast<std::ptrdiff_t>(count), status.steps.end()};
}

void PipelineProgressPanel::setSnapshot(std::shared_ptr<const snapshot::DashboardSnapshot> snapshot) {
  // A null snapshot leaves the previous caption and rows as they were.
  if (!snapshot) {
    return;
  }
  caption_->setText(captionText(snapshot->pipeline));
  steps_ = shownSteps(snapshot->pipeline);
  // Holding the shared_ptr keeps the snapshot alive for a later copy, which recomputes the same
  // last eight steps.
  list_->setCopySource([snapshot] { return stepsText(*snapshot); }, QStringLiteral("steps"));
  list_->setRows(int(steps_.size()), [this](QPainter& painter, const QRect& rect, int index) {
    PipelineStepRow::paint(painter, rect, steps_[std::size_t(index)]);
  });
}

table::TableText PipelineProgressPanel::stepsText(const snapshot::DashboardSnapshot& snapshot) {
  return PipelineStepRow::table().text(shownSteps(snapshot.pipeline));
}

}  // namespace zorvane::screens
