#pragma once

// A lazily built scrolling list of equal-height rows drawn by a paint function: only the rows in
// view are painted, whatever the row count. Each row gets a separator along its top edge. The
// scroll bar is thin, in the palette's colours, and sits inside the list's own width; a heading
// band that follows the list (TableHeader::followList) lays its columns over the same width.
//
// The keyboard reaches the rows: the list is a Tab stop with a current row, which Up, Down,
// PageUp, PageDown, Home and End move (the focus mark outlines it); Enter runs the row's action
// as a click does, and the menu key or Shift+F10 opens the row's menu (its own actions above the
// copy menu). A wheel turn the list cannot follow (at its end, or showing all its rows) goes on
// to the page around it.

#include "screens/kit/focus_mark_area.h"
#include "screens/table/table_copy_menu.h"

#include <QListView>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace zorvane::screens::table {

class PaintedRowList : public QListView, public FocusMarkArea {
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
  // The list asks for the height of all its rows (at least `emptyHeight`) and never scrolls
  // itself: the page around it scrolls instead.
  void setShowsAllRows(int emptyHeight);

  // Gives the rows the copy menu (right-click on a row): the shown rows' texts and the stem of
  // the suggested CSV file name.
  void setCopySource(TableCopyMenu::Source source, const QString& fileStem);
  bool hasCopySource() const { return bool(copySource_); }
  // The row's own actions in its menu (right-click, the menu key), above the copy actions.
  void setRowMenuActions(TableCopyMenu::RowActions actions);
  // Opens the copy menu; `row` is the row under the pointer, none on the heading.
  QMenu* openCopyMenu(const QPoint& globalPos, std::optional<int> row);

  // The row the keyboard acts on; -1 for none.
  int currentRow() const { return currentRow_; }
  // Makes `row` current (clamped to the rows; -1 for none) and scrolls it into view.
  void setCurrentRow(int row);

  QRect focusMarkRect() const override;

  // The rectangle of row `index` in the viewport (the row painters' rectangle).
  QRect rowRect(int index) const;

  int rowCount() const;
  int rowHeight() const { return rowHeight_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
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
  TableCopyMenu::RowActions rowMenuActions_;
  int pressedRow_ = -1;
  int currentRow_ = -1;
  // The least height while all rows are shown; -1 while the list scrolls.
  int allRowsEmptyHeight_ = -1;
  // The menu the keyboard opened, so the platform's own menu-key event opens no second one.
  QPointer<QMenu> keyMenu_;
  Model* model_;

  // Opens the current row's menu beside it.
  void _openCurrentRowMenu();
  void _fitAllRows();
  // The whole rows that fit in the viewport (at least one).
  int _rowsPerPage() const;
};

}  // namespace zorvane::screens::table
