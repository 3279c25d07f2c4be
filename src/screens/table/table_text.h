#pragma once

// The texts of a table as shown: one heading line and one line of cell texts per shown row. A
// stock cell gives two texts (name, code), so the heading line names both. Copies and CSV files
// of a table are written from this record, never from the painted pixels.

#include "screens/table/table_cell.h"
#include "screens/table/table_columns.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <vector>

namespace zorvane::screens::table {

struct TableText {
  QStringList headings;
  std::vector<QStringList> rows;
  // The typed cells behind `rows` when the table comes from a column declaration (a workbook
  // writes figures as numbers from them); a table without them is written as text alone.
  std::vector<std::vector<TableCell>> cells;
  // The table's title (a workbook names its sheet after it).
  QString title;

  // Appends one row of typed cells and their texts.
  void addRow(std::vector<TableCell> row);
  // Whether `cells` holds the typed cells of every row.
  bool typed() const { return !rows.empty() && cells.size() == rows.size(); }

  // Every field of the two forms below is first made safe for spreadsheets (spreadsheetCell):
  // a text that would be evaluated as a formula gets a leading apostrophe.

  // Tab-separated lines, the heading line first, each line ended by "\n", for the clipboard (a
  // spreadsheet pastes it as columns). A field holding a tab, a line break or a double quote
  // is put in double quotes with its quotes doubled, which spreadsheets read back as one cell.
  QString tabText() const;
  // The heading line and row `row` alone, in the same form.
  QString rowTabText(std::size_t row) const;

  // The CSV file: UTF-8 with a byte-order mark, CRLF line ends, the heading line first; a field
  // holding a comma, a double quote, CR or LF is quoted with its quotes doubled (RFC 4180).
  QByteArray csv() const;
};

}  // namespace zorvane::screens::table
