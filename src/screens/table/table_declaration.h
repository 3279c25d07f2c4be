#pragma once

// The one declaration of a table: its title and its columns. The row painter, the heading,
// the copy menu, the CSV and Excel files and the heading sort all read it, so the screen, a copy
// and an export agree cell by cell.

#include "screens/kit/cell_painter.h"
#include "screens/kit/palette.h"
#include "screens/table/table_column.h"
#include "screens/table/table_columns.h"
#include "screens/table/table_sort.h"
#include "screens/table/table_text.h"

#include <QPainter>
#include <QStringList>

#include <utility>
#include <vector>

namespace zorvane::screens::table {

template <typename Row>
class TableDeclaration {
 public:
  TableDeclaration(QString title, std::vector<TableColumn<Row>> columns, int sidePadding = 16,
                   int gap = 8)
      : title_(std::move(title)), columns_(std::move(columns)) {
    std::vector<TableColumns::Column> layout;
    for (const TableColumn<Row>& column : columns_) {
      layout.push_back({column.heading, column.width, column.fixed, column.alignment});
    }
    layout_ = TableColumns(std::move(layout), sidePadding, gap);
  }

  const QString& title() const { return title_; }
  const std::vector<TableColumn<Row>>& columns() const { return columns_; }
  // The painted columns' widths and headings.
  const TableColumns& layout() const { return layout_; }

  // The headings of the written cells: a stock column gives "股票" and "代码".
  QStringList headings() const {
    QStringList result;
    for (const TableColumn<Row>& column : columns_) {
      result << column.heading;
      if (column.code) {
        result << QStringLiteral("代码");
      }
    }
    return result;
  }

  std::vector<SortFirst> sortFirsts() const {
    std::vector<SortFirst> result;
    for (const TableColumn<Row>& column : columns_) {
      result.push_back(column.sort);
    }
    return result;
  }

  // The written cells of `row`, left to right.
  std::vector<TableCell> cells(const Row& row) const {
    std::vector<TableCell> result;
    result.reserve(columns_.size() + 1);
    for (const TableColumn<Row>& column : columns_) {
      result.push_back(column.cell(row));
      // A column drawn in one colour (参考买点 in red) gives it to every cell that has none.
      if (!result.back().color.isValid() && column.look.color.isValid()) {
        result.back().color = column.look.color;
      }
      if (column.code) {
        result.push_back(column.code(row));
      }
    }
    return result;
  }

  // The copy, CSV and Excel record of `rows`, in the given order.
  TableText text(const std::vector<Row>& rows) const {
    TableText table;
    table.title = title_;
    table.headings = headings();
    table.rows.reserve(rows.size());
    table.cells.reserve(rows.size());
    for (const Row& row : rows) {
      table.addRow(cells(row));
    }
    return table;
  }

  // Paints the cells of `row` into `rect` (without background or separator).
  void paint(QPainter& painter, const QRect& rect, const Row& row) const {
    const std::vector<QRect> rects = layout_.cells(rect);
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      const TableColumn<Row>& column = columns_[i];
      const TableCell cell = column.cell(row);
      if (column.paint) {
        column.paint(painter, rects[i], row, cell);
      } else if (column.code) {
        CellPainter::stockCell(painter, rects[i], cell.text, column.code(row).text);
      } else {
        paintLook(painter, rects[i], column.look, column.alignment, cell);
      }
    }
  }

  // The state's order of `rows` (positions into it); the rows' own order while unsorted.
  std::vector<std::size_t> order(const std::vector<Row>& rows, const TableSort& sort) const {
    std::vector<TableCell> keys;
    if (sort.active() && std::size_t(sort.column) < columns_.size()) {
      const TableColumn<Row>& column = columns_[std::size_t(sort.column)];
      const auto& key = column.key ? column.key : column.code ? column.code : column.cell;
      keys.reserve(rows.size());
      for (const Row& row : rows) {
        keys.push_back(key(row));
      }
      return sort.order(keys);
    }
    return TableSort{}.order(std::vector<TableCell>(rows.size()));
  }

  // `rows` re-ordered by the state.
  std::vector<Row> sorted(std::vector<Row> rows, const TableSort& sort) const {
    if (!sort.active()) {
      return rows;
    }
    std::vector<Row> result;
    result.reserve(rows.size());
    for (const std::size_t position : order(rows, sort)) {
      result.push_back(std::move(rows[position]));
    }
    return result;
  }

  static void paintLook(QPainter& painter, const QRect& rect, const CellLook& look,
                        Qt::Alignment alignment, const TableCell& cell) {
    const QColor color = cell.color.isValid() ? cell.color
                         : look.color.isValid() ? look.color
                                                : Palette::ink();
    if (look.badge) {
      if (!cell.text.isEmpty()) {
        CellPainter::badge(painter, rect, cell.text, color, cell.icon);
      }
      return;
    }
    const QFont font = look.weight == CellWeight::Heavy  ? Palette::heavyFont(look.size)
                       : look.weight == CellWeight::Bold ? Palette::boldFont(look.size)
                                                         : Palette::font(look.size);
    CellPainter::text(painter, rect, cell.text, font, color, alignment);
  }

 private:
  QString title_;
  std::vector<TableColumn<Row>> columns_;
  TableColumns layout_;
};

}  // namespace zorvane::screens::table
