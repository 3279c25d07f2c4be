#pragma once

#include "screens/report/table_columns.h"

#include <QWidget>

namespace zorvane::report {

// The heading band of a table: the column headings in 12-point bold secondary grey on a light
// grey band of a fixed height.
class TableHeader : public QWidget {
 public:
  TableHeader(TableColumns columns, int height, QWidget* parent = nullptr);

  const TableColumns& columns() const { return columns_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TableColumns columns_;
};

}  // namespace zorvane::report
