#pragma once

// A lazily built scrolling list of equal-height rows drawn by a paint function: only the rows in
// view are painted, whatever the row count. Each row gets a separator along its top edge.

#include <QListView>
#include <QString>

#include <functional>

namespace zorvane::report {

class PaintedRowList : public QListView {
 public:
  // Paints row `index` into `rect` (the separator is already drawn).
  using RowPainter = std::function<void(QPainter& painter, const QRect& rect, int index)>;
  using RowAction = std::function<void(int index)>;

  PaintedRowList(int rowHeight, QWidget* parent = nullptr);

  // Replaces the rows; keeps the scroll position when the count is unchanged.
  void setRows(int count, RowPainter painter);
  // Rows become clickable (hand cursor, press highlight) when an action is set.
  void setRowAction(RowAction action);
  // Text shown centred in muted grey while there are no rows.
  void setEmptyText(const QString& text);

  int rowCount() const;
  int rowHeight() const { return rowHeight_; }
  const RowPainter& rowPainter() const { return painter_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  class Model;
  class Delegate;

  int rowHeight_;
  RowPainter painter_;
  RowAction action_;
  QString emptyText_;
  int pressedRow_ = -1;
  Model* model_;
};

}  // namespace zorvane::report
