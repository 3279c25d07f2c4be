#pragma once

// One entry group of the history page (44 high); its columns are its table declaration.

#include "effectiveness/entry_group.h"
#include "screens/table/table_declaration.h"

#include <QPoint>
#include <QRect>
#include <QStringList>

class QPainter;

namespace zorvane::screens {

class EntryGroupRow {
 public:
  static const table::TableDeclaration<effectiveness::EntryGroup>& table();
  static const table::TableColumns& tableColumns() { return table().layout(); }
  // Figures whose mean is not significant are drawn faded.
  static void paint(QPainter& painter, const QRect& rect, const effectiveness::EntryGroup& group);
  // The interval and significance of the horizon under `pos`, empty elsewhere.
  static QString toolTip(const QRect& rect, const QPoint& pos, const effectiveness::EntryGroup& group);

  static constexpr int kHeight = 44;
};

}  // namespace zorvane::screens
