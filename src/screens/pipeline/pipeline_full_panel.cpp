/*
 * Lists every step of a pipeline status under a header, with either the last error or the finish
 * time in the title bar. setStatus replaces all of it, and the constructor calls it with an empty
 * status so that the caption and the empty-list text are in place from the start.
 */
#include "screens/pipeline/pipeline_full_panel.h"

#include "screens/kit/elided_label.h"
#include "screens/page/qt_text.h"
#include "screens/pipeline/pipeline_step_row.h"
#include "screens/table/painted_row_list.h"
#include "screens/table/table_header.h"
#include "store/text_formats.h"

namespace zorvane::screens {

PipelineFullPanel::PipelineFullPanel(QWidget* parent) : screens::DashboardPanel(nullptr, parent) {
  setFixedHeight(kHeight);
  caption_ = addTitleBar(QStringLiteral("刷新日志详情"));
  auto* header = new screens::table::TableHeader(screens::PipelineStepRow::tableColumns(), 34);
  contentLayout()->addWidget(header);
  list_ = new screens::table::PaintedRowList(screens::PipelineStepRow::kHeight);
  header->followList(list_);
  list_->setEmptyText(QStringLiteral("暂无刷新步骤记录"));
  contentLayout()->addWidget(list_, 1);
  setStatus(store::PipelineStatus::empty());
}

QString PipelineFullPanel::captionText(const store::PipelineStatus& status) {
  // A non-empty error takes precedence over the finish time.
  if (!status.lastError.empty()) {
    return QStringLiteral("最近错误：") + toQString(status.lastError);
  }
  return QStringLiteral("完成时间：") +
         toQString(store::_shortDateTime(status.finishedAt));
}

QString PipelineFullPanel::shownCaption() const { return caption_->text(); }

void PipelineFullPanel::setStatus(const store::PipelineStatus& status) {
  caption_->setText(captionText(status));
  steps_ = status.steps;
  // The copy source captures its own copy of the steps, while the painter reads steps_ through
  // this, so both hold the same steps until the next setStatus.
  list_->setCopySource(
      [steps = steps_] { return screens::PipelineStepRow::table().text(steps); },
      QStringLiteral("steps"));
  list_->setRows(int(steps_.size()), [this](QPainter& painter, const QRect& rect, int index) {
    screens::PipelineStepRow::paint(painter, rect, steps_[std::size_t(index)]);
  });
}

}  // namespace zorvane::screens
