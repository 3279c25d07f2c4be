#pragma once

// "系统问题诊断": the snapshot's system issues in their order, with their count (" 条") at the
// right of the title bar. The list scrolls inside the panel; a right-click copies or exports it.

#include "analytics/system_issue.h"
#include "screens/table/table_panel.h"

#include <vector>

namespace zorvane::screens {

class SystemIssuePanel : public table::TablePanel {
  Q_OBJECT

 public:
  explicit SystemIssuePanel(QWidget* parent = nullptr);

  void setIssues(std::vector<analytics::SystemIssue> issues);
  const std::vector<analytics::SystemIssue>& issues() const { return issues_; }
  QString captionText() const;

  static constexpr int kHeight = 260;

 private:
  std::vector<analytics::SystemIssue> issues_;
};

}  // namespace zorvane::screens
