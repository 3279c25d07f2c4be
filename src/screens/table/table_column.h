#pragma once

// One column of a table declaration: its heading, its width, how its cell is drawn, the typed
// cell of a row (what copies, CSV and Excel write) and how a heading click sorts it.

#include "screens/table/table_cell.h"
#include "screens/table/table_sort.h"

#include <QColor>
#include <QRect>
#include <QString>

#include <functional>

class QPainter;

namespace zorvane::screens::table {

enum class CellWeight { Regular, Bold, Heavy };

// How a cell is drawn when the column has no painter of its own: one line of text (or a badge)
// in this size and weight, in the cell's colour or else this one (ink when invalid).
struct CellLook {
  int size = 13;
  CellWeight weight = CellWeight::Regular;
  QColor color;
  bool badge = false;
};

template <typename Row>
struct TableColumn {
  QString heading;
  // Pixels for a fixed column, else a share of what the fixed columns leave.
  double width = 1;
  bool fixed = false;
  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
  std::function<TableCell(const Row&)> cell;
  // A stock column: `cell` gives the name and this the code; the window draws them as two lines,
  // copies and files write them as two columns "股票" and "代码". Sorting goes by the code.
  std::function<TableCell(const Row&)> code;
  CellLook look;
  // Draws the cell instead of the look (given the cell as computed, so the text is the same).
  std::function<void(QPainter&, const QRect&, const Row&, const TableCell&)> paint;
  SortFirst sort = SortFirst::None;
  // What a heading click sorts by when it is not the shown cell (a rank inside a text).
  std::function<TableCell(const Row&)> key;
};

}  // namespace zorvane::screens::table
