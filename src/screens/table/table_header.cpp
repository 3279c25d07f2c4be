/*
 * Paints a table's heading band and turns clicks and keys on it into sort states. The band lays
 * its headings over the followed list's viewport: rowRect gives the row, and the column layout
 * splits it into cells. An event filter repaints the band whenever that viewport moves or resizes.
 * The first directions set by setSortFirsts decide which headings react. clickColumn is the single
 * path, for mouse and keyboard alike, that advances the state and emits sortChanged, while setSort
 * only shows a state; focusColumn_ keeps the keyboard mark between presses.
 */
#include "screens/table/table_header.h"

#include "screens/kit/cell_painter.h"
#include "screens/kit/focus_mark.h"
#include "screens/kit/palette.h"
#include "screens/kit/plain_tool_tip.h"
#include "screens/table/painted_row_list.h"

#include <QContextMenuEvent>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace zorvane::screens::table {

TableHeader::TableHeader(TableColumns columns, int height, QWidget* parent)
    : QWidget(parent), columns_(std::move(columns)) {
  setFixedHeight(height);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TableHeader::followList(PaintedRowList* list) {
  // The old list's viewport stops driving repaints before the new list is taken; list_ is a
  // QPointer, so a destroyed list reads as null here.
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

void TableHeader::setSortFirsts(std::vector<SortFirst> firsts) {
  sortFirsts_ = std::move(firsts);
  const bool any = sortable();
  setFocusPolicy(any ? Qt::StrongFocus : Qt::NoFocus);
  // Mouse tracking delivers moves without a pressed button, which the hand cursor over sortable
  // headings needs.
  setMouseTracking(any);
  setToolTip(any ? plainToolTip(QStringLiteral("点击标题排序；再次点击反向，第三次恢复默认顺序"))
                 : QString());
  setAccessibleName(any ? QStringLiteral("表头，可排序") : QString());
  update();
}

bool TableHeader::sortable() const {
  for (std::size_t i = 0; i < sortFirsts_.size(); ++i) {
    if (_sortableColumn(int(i))) return true;
  }
  return false;
}

// The bounds checks let callers pass -1 (no heading under the mouse, no keyboard mark) and get
// false back.
bool TableHeader::_sortableColumn(int column) const {
  return column >= 0 && std::size_t(column) < sortFirsts_.size() &&
         std::size_t(column) < columns_.columns().size() &&
         sortFirsts_[std::size_t(column)] != SortFirst::None;
}

void TableHeader::setSort(const TableSort& sort) {
  sort_ = sort;
  update();
}

void TableHeader::clickColumn(int column) {
  if (!_sortableColumn(column)) {
    return;
  }
  focusColumn_ = column;
  sort_ = sort_.afterClick(column, sortFirsts_[std::size_t(column)]);
  update();
  emit sortChanged(sort_);
}

QRect TableHeader::rowRect() const {
  if (!list_) {
    return rect();
  }
  const QWidget* viewport = list_->viewport();
  // Both origins are mapped into the window and subtracted, giving the viewport's offset inside
  // this band; e.g. a viewport at window x 20 and a band at x 12 give x 8.
  const QPoint origin = viewport->mapTo(window(), QPoint(0, 0)) - mapTo(window(), QPoint(0, 0));
  return {origin.x(), 0, viewport->width(), height()};
}

bool TableHeader::eventFilter(QObject* watched, QEvent* event) {
  if (list_ && watched == list_->viewport() &&
      (event->type() == QEvent::Resize || event->type() == QEvent::Move ||
       event->type() == QEvent::Show)) {
    update();
  }
  return QWidget::eventFilter(watched, event);
}

int TableHeader::_columnAt(const QPoint& pos) const {
  const auto cells = headingCells();
  for (std::size_t i = 0; i < cells.size(); ++i) {
    // The gap between two headings belongs to the left one.
    const QRect reach = cells[i].adjusted(0, 0, i + 1 < cells.size() ? 8 : 0, 0);
    if (reach.contains(pos.x(), reach.center().y())) {
      return int(i);
    }
  }
  return -1;
}

void TableHeader::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Palette::boxBackground());
  const auto cells = headingCells();
  const auto& columns = columns_.columns();
  const QFont font = Palette::boldFont(12);
  const QFontMetrics metrics(font);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const bool sorted = sort_.active() && sort_.column == int(i);
    QRect textCell = cells[i];
    const bool right = columns[i].alignment & Qt::AlignRight;
    if (sorted) {
      // The arrow sits beside the text, on the side away from the alignment edge.
      textCell = right ? textCell.adjusted(kArrowWidth, 0, 0, 0)
                       : textCell.adjusted(0, 0, -kArrowWidth, 0);
    }
    CellPainter::text(painter, textCell, columns[i].heading, font,
                      sorted ? Palette::ink() : Palette::secondaryGrey(), columns[i].alignment);
    if (sorted) {
      // The text width is clamped to the cell so a long heading cannot push the arrow out; e.g. a
      // left-aligned cell from x 16 with text 40 wide puts the arrow's centre at 16 + 40 + 6 = 62.
      const int textWidth = std::min(metrics.horizontalAdvance(columns[i].heading), textCell.width());
      const int centreX = right ? textCell.right() - textWidth - kArrowWidth / 2
                                : textCell.left() + textWidth + kArrowWidth / 2;
      const double y = cells[i].center().y() + 0.5;
      QPainterPath arrow;
      // Descending draws the triangle's base above and its tip below; ascending draws the reverse.
      if (sort_.descending) {
        arrow.moveTo(centreX - 4, y - 2);
        arrow.lineTo(centreX + 4, y - 2);
        arrow.lineTo(centreX, y + 3);
      } else {
        arrow.moveTo(centreX - 4, y + 3);
        arrow.lineTo(centreX + 4, y + 3);
        arrow.lineTo(centreX, y - 2);
      }
      arrow.closeSubpath();
      painter.save();
      painter.setRenderHint(QPainter::Antialiasing, true);
      painter.fillPath(arrow, Palette::red());
      painter.restore();
    }
  }
  if (hasFocus() && focusColumn_ >= 0 && std::size_t(focusColumn_) < cells.size()) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(Palette::red(), 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(cells[std::size_t(focusColumn_)]).adjusted(-4, 6, 4, -6), 4, 4);
    painter.restore();
  }
}

void TableHeader::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && sortable()) {
    // A release outside every heading gives -1, which clickColumn ignores, yet the event is still
    // accepted.
    clickColumn(_columnAt(event->position().toPoint()));
    event->accept();
    return;
  }
  QWidget::mouseReleaseEvent(event);
}

void TableHeader::mouseMoveEvent(QMouseEvent* event) {
  if (sortable()) {
    setCursor(_sortableColumn(_columnAt(event->position().toPoint())) ? Qt::PointingHandCursor
                                                                      : Qt::ArrowCursor);
  }
  QWidget::mouseMoveEvent(event);
}

void TableHeader::_moveFocus(int step) {
  const int count = int(columns_.columns().size());
  // Walks from the mark in the step's direction, skipping headings that do not sort; at either end
  // the mark stays put. From -1, a step of 1 starts at column 0.
  for (int column = focusColumn_ + step; column >= 0 && column < count; column += step) {
    if (_sortableColumn(column)) {
      focusColumn_ = column;
      update();
      return;
    }
  }
}

void TableHeader::keyPressEvent(QKeyEvent* event) {
  // Down is checked before sortability, so it also works on a band without sorting; it is taken
  // only when the list has rows and is visible.
  if (event->key() == Qt::Key_Down && event->modifiers() == Qt::NoModifier && list_ &&
      list_->rowCount() > 0 && list_->isVisible()) {
    // Down from the headings goes on into the rows.
    list_->setFocus(Qt::OtherFocusReason);
    FocusMark::keyboardUsed(list_);
    event->accept();
    return;
  }
  if (!sortable()) {
    QWidget::keyPressEvent(event);
    return;
  }
  switch (event->key()) {
    case Qt::Key_Left:
      _moveFocus(-1);
      break;
    case Qt::Key_Right:
      _moveFocus(1);
      break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      clickColumn(focusColumn_);
      break;
    default:
      QWidget::keyPressEvent(event);
      return;
  }
  event->accept();
}

void TableHeader::focusInEvent(QFocusEvent* event) {
  // The mark is kept if it is still sortable, else moved to the sorted column, else to the first
  // sortable heading; with none, it stays -1.
  if (!_sortableColumn(focusColumn_)) {
    focusColumn_ = sort_.active() ? sort_.column : -1;
    if (!_sortableColumn(focusColumn_)) {
      focusColumn_ = -1;
      _moveFocus(1);
    }
  }
  update();
  QWidget::focusInEvent(event);
}

void TableHeader::focusOutEvent(QFocusEvent* event) {
  update();
  QWidget::focusOutEvent(event);
}

void TableHeader::contextMenuEvent(QContextMenuEvent* event) {
  // The list's copy menu is used when the list has a source; otherwise this band's own source is
  // used with its file stem; with neither, the base class handles the event.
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

}  // namespace zorvane::screens::table
