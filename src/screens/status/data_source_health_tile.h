#pragma once

// One input file as a list row: its label in bold, a status badge in the row's colour, the
// modification time and the path in grey (one line, ellipsis). Columns: relative 20, fixed 86,
// relative 20, relative 34, under the headings "数据", "状态", "更新时间", "路径".

#include "analytics/data_source_health_row.h"
#include "screens/table/table_declaration.h"
#include "store/clock.h"

#include <QColor>
#include <QString>

class QPainter;

namespace zorvane::screens {

class DataSourceHealthTile {
 public:
  // What a row shows, taken from a health row at one moment (staleness depends on the clock).
  struct Row {
    QString label;
    QString statusLabel;
    QColor color;
    QString modifiedText;
    QString path;

    static Row fromHealthRow(const analytics::DataSourceHealthRow& row, const store::Clock& clock);
    bool operator==(const Row&) const = default;
  };

  static const screens::table::TableDeclaration<Row>& table();
  static const screens::table::TableColumns& tableColumns() { return table().layout(); }
  static void paint(QPainter& painter, const QRect& rect, const Row& row);

  static constexpr int kHeight = 36;
};

}  // namespace zorvane::screens
