#pragma once

// "系统问题诊断": the snapshot's system issues in their order, with their count (" 条") at the
// right of the title bar. The list scrolls inside the panel.

#include "analytics/system_issue.h"
#include "screens/kit/dashboard_panel.h"

#include <vector>

namespace zorvane::screens {
class ElidedLabel;
namespace table {
class PaintedRowList;
}  // namespace table
}  // namespace zorvane::screens

namespace zorvane::screens {

class SystemIssuePanel : public screens::DashboardPanel {
  Q_OBJECT

 public:
  explicit SystemIssuePanel(QWidget* parent = nullptr);

  void setIssues(std::vector<analytics::SystemIssue> issues);
  const std::vector<analytics::SystemIssue>& issues() const { return issues_; }
  QString captionText() const;
  screens::table::PaintedRowList* list() const { return list_; }

  static constexpr int kHeight = 260;

 private:
  std::vector<analytics::SystemIssue> issues_;
  screens::ElidedLabel* caption_;
  screens::table::PaintedRowList* list_;
};

}  // namespace zorvane::screens
