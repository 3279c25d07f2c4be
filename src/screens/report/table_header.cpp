/*
 * Paints a table's heading band. When it follows a PaintedRowList, it lays the headings over that
 * list's viewport and repaints whenever the viewport is resized, moved or shown. A right-click
 * opens a copy menu from the list or from a source set on the header.
 */
#include "screens/report/table_header.h"

#include "screens/report/cell_painter.h"
#include "screens/report/painted_row_list.h"
#include "screens/report/palette.h"

#include <QContextMenuEvent>
#include <QEvent>
#include <QPainter>

namespace zorvane::report {

TableHeader::TableHeader(TableColumns columns, int height, QWidget* parent)
    : QWidget(parent), columns_(std::move(columns)) {
  setFixedHeight(height);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TableHeader::followList(PaintedRowList* list) {
  // The filter comes off the old viewport first, so the band stops repainting for a list it no
  // longer follows.
  if (list_) {
    list_->viewport()->removeEventFilter(this);
  }
  list_ = list;
  if (list_) {
    // The viewport narrows when the scroll bar appears and widens when it goes.
    list_->viewport()->installEventFilter(this);
  }
  update();
}

void TableHeader::setCopySource(TableCopyMenu::Source source, const QString& fileStem) {
  copySource_ = std::move(source);
  fileStem_ = fileStem;
}

QRect TableHeader::rowRect() const {
  if (!list_) {
    return rect();
  }
  const QWidget* viewport = list_->viewport();
  // Finds the viewport's offset from this band through their shared window. A band at x 20 over a
  // viewport at x 21 gives an offset of 1.
  const QPoint origin = viewport->mapTo(window(), QPoint(0, 0)) - mapTo(window(), QPoint(0, 0));
  return {origin.x(), 0, viewport->width(), height()};
}

bool TableHeader::eventFilter(QObject* watched, QEvent* event) {
  if (list_ && watched == list_->viewport() &&
      (event->type() == QEvent::Resize || event->type() == QEvent::Move ||
       event->type() == QEvent::Show)) {
    update();
  }
  // The event is never consumed, so the viewport still handles it.
  return QWidget::eventFilter(watched, event);
}

void TableHeader::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Palette::boxBackground());
  const auto cells = headingCells();
  const auto& columns = columns_.columns();
  for (std::size_t i = 0; i < cells.size(); ++i) {
    CellPainter::text(painter, cells[i], columns[i].heading, Palette::boldFont(12),
                      Palette::secondaryGrey(), columns[i].alignment);
  }
}

void TableHeader::contextMenuEvent(QContextMenuEvent* event) {
  // The followed list's copy source comes first, then one set on the header. With neither, the
  // event goes to QWidget and is not accepted here.
  if (list_ && list_->hasCopySource()) {
    list_->openCopyMenu(event->globalPos(), std::nullopt);
  } else if (copySource_) {
    TableCopyMenu::open(this, event->globalPos(), copySource_, std::nullopt, fileStem_);
  } else {
    QWidget::contextMenuEvent(event);
    return;
  }
  event->accept();
}

}  // namespace zorvane::report
