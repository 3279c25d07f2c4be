#pragma once

#include "screens/report/table_columns.h"
#include "screens/report/table_copy_menu.h"

#include <QPointer>
#include <QWidget>

namespace zorvane::report {

class PaintedRowList;

// The heading band of a table: the column headings in 12-point bold secondary grey on a light
// grey band of a fixed height. When it follows a list, the headings are laid over the list's
// row width (the viewport, without the scroll bar), so they stay over their cells whether the
// scroll bar shows or not; a right-click on the band opens the list's copy menu.
class TableHeader : public QWidget {
  Q_OBJECT

 public:
  TableHeader(TableColumns columns, int height, QWidget* parent = nullptr);

  const TableColumns& columns() const { return columns_; }

  void followList(PaintedRowList* list);
  // The copy menu of a table that is not a PaintedRowList (rows laid out as widgets).
  void setCopySource(TableCopyMenu::Source source, const QString& fileStem);

  // The row rectangle the headings are laid in, in this widget's coordinates.
  QRect rowRect() const;
  // The heading cells as painted.
  std::vector<QRect> headingCells() const { return columns_.cells(rowRect()); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TableColumns columns_;
  QPointer<PaintedRowList> list_;
  TableCopyMenu::Source copySource_;
  QString fileStem_;
};

}  // namespace zorvane::report
