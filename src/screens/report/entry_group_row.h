#pragma once

// One entry group of the history page (44 high): the group, its rows, T+3 and T+10 win rate and
// mean, and whether the T+10 mean is significant.

#include "effectiveness/entry_group.h"
#include "screens/report/table/table_declaration.h"

#include <QPoint>
#include <QRect>
#include <QStringList>

class QPainter;

namespace zorvane::report {

class EntryGroupRow {
 public:
  // 分组 1.2, 样本 0.8, T+3胜率 1, T+3均值 1, T+10胜率 1, T+10胜率95%区间 1.5, T+10均值 1,
  // T+10显著性 1.1 (relative).
  static const table::TableDeclaration<effectiveness::EntryGroup>& table();
  static const table::TableColumns& tableColumns() { return table().layout(); }
  // Figures whose mean is not significant are drawn faded.
  static void paint(QPainter& painter, const QRect& rect, const effectiveness::EntryGroup& group);
  // The interval and significance of the horizon under `pos`, empty elsewhere.
  static QString toolTip(const QRect& rect, const QPoint& pos, const effectiveness::EntryGroup& group);

  static constexpr int kHeight = 44;
};

}  // namespace zorvane::report
