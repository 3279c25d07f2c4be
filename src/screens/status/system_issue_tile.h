#pragma once

// One system issue as a list row: the level's icon (20), the title in bold in a 150-wide column,
// then the detail in grey; both one line with an ellipsis. Icon and title take the level's
// colour: error green, warning amber, info blue. Copies and exports write the title and the
// detail.

#include "analytics/system_issue.h"
#include "screens/table/table_declaration.h"

#include <QColor>
#include <QRect>
#include <QString>

class QPainter;

namespace zorvane::screens {

class SystemIssueTile {
 public:
  static const table::TableDeclaration<analytics::SystemIssue>& table();
  static void paint(QPainter& painter, const QRect& rect, const analytics::SystemIssue& issue);

  static QString iconFor(analytics::IssueLevel level);
  static QColor colorFor(analytics::IssueLevel level);

  static constexpr int kHeight = 44;
  static constexpr int kTitleWidth = 150;
};

}  // namespace zorvane::screens
