#pragma once

// A lazily built scrolling list of equal-height rows drawn by a paint function: only the rows in
// view are painted, whatever the row count. Each row gets a separator along its top edge. The
// scroll bar is thin, in the palette's colours, and sits inside the list's own width; a heading
// band that follows the list (TableHeader::followList) lays its columns over the same width.

#include "screens/table/table_copy_menu.h"

#include <QListView>
#include <QString>

#include <functional>
#include <optional>

namespace zorvane::screens::table {

class PaintedRowList : public QListView {
 public:
  // Paints row `index` into `rect` (the separator is already drawn).
  using RowPainter = std::function<void(QPainter& painter, const QRect& rect, int index)>;
  using RowAction = std::function<void(int index)>;
  // The tooltip of the point `pos` inside row `index` drawn in `rect`; empty for none.
  using RowToolTip = std::function<QString(int index, const QRect& rect, const QPoint& pos)>;

  PaintedRowList(int rowHeight, QWidget* parent = nullptr);

  // Replaces the rows; keeps the scroll position when the count is unchanged.
  void setRows(int count, RowPainter painter);
  // Rows become clickable (hand cursor, press highlight) when an action is set.
  void setRowAction(RowAction action);
  // Hovering a row shows what `toolTip` gives for the point under the pointer, as plain text.
  void setRowToolTip(RowToolTip toolTip);
  // Text shown centred in muted grey while there are no rows.
  void setEmptyText(const QString& text);

  // Gives the rows the copy menu (right-click on a row): the shown rows' texts and the stem of
  // the suggested CSV file name.
  void setCopySource(TableCopyMenu::Source source, const QString& fileStem);
  bool hasCopySource() const { return bool(copySource_); }
  // Opens the copy menu; `row` is the row under the pointer, none on the heading.
  void openCopyMenu(const QPoint& globalPos, std::optional<int> row);

  // The rectangle of row `index` in the viewport (the row painters' rectangle).
  QRect rowRect(int index) const;

  int rowCount() const;
  int rowHeight() const { return rowHeight_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool viewportEvent(QEvent* event) override;

 private:
  class Model;
  class Delegate;

  int rowHeight_;
  RowPainter painter_;
  RowAction action_;
  RowToolTip toolTip_;
  QString emptyText_;
  TableCopyMenu::Source copySource_;
  QString fileStem_;
  int pressedRow_ = -1;
  Model* model_;
};

}  // namespace zorvane::screens::table
