#pragma once

#include "screens/table/table_columns.h"
#include "screens/table/table_copy_menu.h"
#include "screens/table/table_sort.h"

#include <QPointer>
#include <QWidget>

#include <vector>

namespace zorvane::screens::table {

class PaintedRowList;

// The heading band of a table: the column headings in 12-point bold secondary grey on a light
// grey band of a fixed height. When it follows a list, the headings are laid over the list's
// row width (the viewport, without the scroll bar), so they stay over their cells whether the
// scroll bar shows or not; a right-click on the band opens the list's copy menu.
//
// With sorting set, a click on a sortable heading sorts by it (a small arrow shows the
// direction), and the band takes the keyboard focus: Left and Right move between the sortable
// headings, Space or Enter sorts by the marked one. Down goes on into the list's rows.
class TableHeader : public QWidget {
  Q_OBJECT

 public:
  TableHeader(TableColumns columns, int height, QWidget* parent = nullptr);

  const TableColumns& columns() const { return columns_; }

  void followList(PaintedRowList* list);
  // The copy menu of a table that is not a PaintedRowList (rows laid out as widgets).
  void setCopySource(TableCopyMenu::Source source, const QString& fileStem);

  // Makes the headings sortable: one first direction per column (SortFirst::None for a column
  // that does not sort).
  void setSortFirsts(std::vector<SortFirst> firsts);
  bool sortable() const;
  // Shows a state without announcing it.
  void setSort(const TableSort& sort);
  const TableSort& sort() const { return sort_; }
  // The heading with the keyboard mark; -1 when none.
  int focusColumn() const { return focusColumn_; }
  // Acts as a click on the heading of `column`.
  void clickColumn(int column);

  // The row rectangle the headings are laid in, in this widget's coordinates.
  QRect rowRect() const;
  // The heading cells as painted.
  std::vector<QRect> headingCells() const { return columns_.cells(rowRect()); }

  // The width the sort arrow takes beside a heading.
  static constexpr int kArrowWidth = 12;

 signals:
  // A click or a key changed the sort state.
  void sortChanged(const zorvane::screens::table::TableSort& sort);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int _columnAt(const QPoint& pos) const;
  bool _sortableColumn(int column) const;
  void _moveFocus(int step);

  TableColumns columns_;
  QPointer<PaintedRowList> list_;
  TableCopyMenu::Source copySource_;
  QString fileStem_;
  std::vector<SortFirst> sortFirsts_;
  TableSort sort_;
  int focusColumn_ = -1;
};

}  // namespace zorvane::screens::table
