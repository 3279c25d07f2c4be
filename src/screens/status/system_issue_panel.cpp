/*
 * Shows the system issues in a table panel without a heading row (heading height 0), with a
 * caption counting the issues and a painted list whose painter and copy text both read issues_.
 */
#include "screens/status/system_issue_panel.h"

#include "screens/kit/elided_label.h"
#include "screens/status/system_issue_tile.h"
#include "screens/table/painted_row_list.h"

namespace zorvane::screens {

SystemIssuePanel::SystemIssuePanel(QWidget* parent)
    : table::TablePanel(SystemIssueTile::table().layout(),
                        {.title = QStringLiteral("系统问题诊断"),
                         .height = kHeight,
                         .headingHeight = 0,
                         .rowHeight = SystemIssueTile::kHeight},
                        parent) {
  list()->setCopySource([this] { return SystemIssueTile::table().text(issues_); },
                        QStringLiteral("system-issues"));
  // Setting an empty list at construction shows "0 条" and an empty list before the first data
  // arrives.
  setIssues({});
}

QString SystemIssuePanel::captionText() const {
  // Three issues give "3 条".
  return QString::number(issues_.size()) + QStringLiteral(" 条");
}

void SystemIssuePanel::setIssues(std::vector<analytics::SystemIssue> issues) {
  issues_ = std::move(issues);
  caption()->setText(captionText());
  // The painter indexes issues_ at paint time, so the row count and the data always change
  // together.
  list()->setRows(int(issues_.size()), [this](QPainter& painter, const QRect& rect, int index) {
    SystemIssueTile::paint(painter, rect, issues_[std::size_t(index)]);
  });
}

}  // namespace zorvane::screens
