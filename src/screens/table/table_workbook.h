#pragma once

// A table as an Excel workbook (.xlsx) of one sheet named after the table: a bold heading row
// that stays in view, an autofilter over the table, codes as text (leading zeros kept), figures
// as numbers in the window's display format (two or three decimals, percent with its sign), red
// and green where the window colours a figure red or green, and widths that fit the texts.

#include "screens/table/table_text.h"

#include <string>

namespace zorvane::screens::table {

class TableWorkbook {
 public:
  // The bytes of the workbook; throws std::runtime_error when it cannot be built.
  static std::string bytes(const TableText& table);
  // Writes the workbook to `path` atomically (a temporary in the same folder, then a rename).
  static void write(const TableText& table, const std::string& path);

  // The sheet name for a title: the characters Excel refuses ([ ] : * ? / \) dropped, at most
  // 31 characters, "Sheet1" when nothing is left.
  static QString sheetName(const QString& title);
  // The Excel number format of a numeric cell, e.g. "0.00", "0.000", "+0.00%;-0.00%;0.00%".
  static QString numberFormat(const TableCell& cell);
};

}  // namespace zorvane::screens::table
