#include "screens/status/system_issue_panel.h"

#include "screens/status/system_issue_tile.h"
#include "screens/kit/elided_label.h"
#include "screens/table/painted_row_list.h"

namespace zorvane::screens {

SystemIssuePanel::SystemIssuePanel(QWidget* parent) : screens::DashboardPanel(nullptr, parent) {
  setFixedHeight(kHeight);
  caption_ = addTitleBar(QStringLiteral("系统问题诊断"));
  list_ = new screens::table::PaintedRowList(SystemIssueTile::kHeight);
  contentLayout()->addWidget(list_, 1);
  setIssues({});
}

QString SystemIssuePanel::captionText() const {
  return QString::number(issues_.size()) + QStringLiteral(" 条");
}

void SystemIssuePanel::setIssues(std::vector<analytics::SystemIssue> issues) {
  issues_ = std::move(issues);
  caption_->setText(captionText());
  list_->setRows(int(issues_.size()), [this](QPainter& painter, const QRect& rect, int index) {
    SystemIssueTile::paint(painter, rect, issues_[std::size_t(index)]);
  });
}

}  // namespace zorvane::screens
