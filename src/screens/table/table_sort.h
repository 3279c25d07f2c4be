#pragma once

// The sort state of a table heading and the stable ordering it gives. A click on a heading sorts
// by that column, first in the column's own first direction (descending for figures, ascending
// for names and codes), a second click reverses, a third returns to the table's own order.
// Missing values ("-", empty, NaN) go last in both directions; ties keep the table's own order.

#include "screens/table/table_cell.h"

#include <cstddef>
#include <vector>

namespace zorvane::screens::table {

enum class SortFirst { None, Descending, Ascending };

struct TableSort {
  // -1 while the table shows its own order.
  int column = -1;
  bool descending = false;

  bool active() const { return column >= 0; }
  // The state after a click on `clicked`, whose first direction is `first`.
  TableSort afterClick(int clicked, SortFirst first) const;

  // The order of `cells` (one per row, all of the sorted column) as positions into it.
  std::vector<std::size_t> order(const std::vector<TableCell>& cells) const;

  bool operator==(const TableSort&) const = default;
};

}  // namespace zorvane::screens::table
