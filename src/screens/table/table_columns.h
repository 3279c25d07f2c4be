#pragma once

// Column widths of a table row: fixed widths in pixels and relative shares of what is left.

#include <QRect>
#include <QString>

#include <initializer_list>
#include <vector>

namespace zorvane::screens::table {

class TableColumns {
 public:
  struct Column {
    QString heading;
    double width = 1;
    bool fixed = false;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
  };

  static Column fixedColumn(QString heading, int pixels,
                            Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    return {std::move(heading), double(pixels), true, alignment};
  }
  static Column relativeColumn(QString heading, double share,
                               Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    return {std::move(heading), share, false, alignment};
  }

  TableColumns() = default;
  TableColumns(std::initializer_list<Column> columns, int sidePadding = 16, int gap = 8);
  TableColumns(std::vector<Column> columns, int sidePadding, int gap);

  // The cells of the columns inside `row`, left to right.
  std::vector<QRect> cells(const QRect& row) const;
  const std::vector<Column>& columns() const { return columns_; }

 private:
  std::vector<Column> columns_;
  int sidePadding_ = 16;
  int gap_ = 8;
};

}  // namespace zorvane::screens::table
