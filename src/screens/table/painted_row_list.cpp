/*
 * Implements a list whose rows are painted by a callback instead of being held as items. The inner
 * Model only reports a row count. The Delegate fills each row's background by state and then calls
 * the row painter. The list keeps the current row, the pressed row, and the optional row action,
 * tooltip and copy menu. Its key, mouse, wheel and context-menu handlers move the current row, run
 * the action or open the copy menu, and report moves to FocusMark so the focus mark follows.
 */
#include "screens/table/painted_row_list.h"

#include "screens/kit/cell_painter.h"
#include "screens/kit/focus_mark.h"
#include "screens/kit/palette.h"
#include "screens/kit/plain_tool_tip.h"
#include "screens/kit/thin_scroll_bar.h"

#include <QAbstractListModel>
#include <QKeyEvent>
#include <QMenu>
#include <QContextMenuEvent>
#include <QScrollBar>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QHelpEvent>
#include <QToolTip>

#include <algorithm>

namespace zorvane::screens::table {

class PaintedRowList::Model : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;

  // A flat list: only the invalid root has rows. data returns nothing, because every pixel comes
  // from the row painter.
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : count_; }
  QVariant data(const QModelIndex&, int) const override { return {}; }

  // The same count emits dataChanged over every row, a repaint without a model reset; a different
  // count resets the model. Example: 5 then 5 emits dataChanged(0..4), and 5 then 3 resets. 0 then
  // 0 emits nothing.
  void setCount(int count) {
    if (count == count_) {
      if (count_ > 0) {
        emit dataChanged(index(0), index(count_ - 1));
      }
      return;
    }
    beginResetModel();
    count_ = count;
    endResetModel();
  }

 private:
  int count_ = 0;
};

class PaintedRowList::Delegate : public QStyledItemDelegate {
 public:
  explicit Delegate(PaintedRowList* list) : QStyledItemDelegate(list), list_(list) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    painter->save();
    painter->fillRect(option.rect, Palette::white());
    // Layering: a white base, then a faint blue on the current row while the list has focus. Red
    // tints follow only when a row action exists, stronger on the pressed row and faint on hover.
    // The separator and the row's own painting go on top.
    if (index.row() == list_->currentRow_ && list_->hasFocus()) {
      painter->fillRect(option.rect, Palette::withOpacity(Palette::blue(), 0.06));
    }
    if (list_->action_) {
      if (index.row() == list_->pressedRow_) {
        painter->fillRect(option.rect, Palette::withOpacity(Palette::red(), 0.08));
      } else if (option.state & QStyle::State_MouseOver) {
        painter->fillRect(option.rect, Palette::withOpacity(Palette::red(), 0.03));
      }
    }
    CellPainter::separatorAbove(*painter, option.rect);
    if (list_->painter_) {
      list_->painter_(*painter, option.rect, index.row());
    }
    painter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
    // The width 100 is nominal. With uniform item sizes, the view uses this height for every row.
    return {100, list_->rowHeight_};
  }

 private:
  PaintedRowList* list_;
};

PaintedRowList::PaintedRowList(int rowHeight, QWidget* parent)
    : QListView(parent), rowHeight_(rowHeight), model_(new Model(this)) {
  setModel(model_);
  setItemDelegate(new Delegate(this));
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::NoSelection);
  setFocusPolicy(Qt::StrongFocus);
  // Auto-scroll is off, so dragging near the edges does not move the list.
  setAutoScroll(false);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  ThinScrollBar::apply(verticalScrollBar());
  setMouseTracking(true);
  // Mouse tracking plus the hover attribute give the delegate State_MouseOver for the hover tint.
  viewport()->setAttribute(Qt::WA_Hover, true);
  QPalette colours = palette();
  colours.setColor(QPalette::Base, Palette::white());
  setPalette(colours);
  // mouseReleaseEvent hands only left-button releases to the view, so this action runs on left
  // clicks.
  connect(this, &QListView::clicked, this, [this](const QModelIndex& index) {
    if (action_ && index.isValid()) {
      action_(index.row());
    }
  });
  // Scrolling moves the current row on screen, so FocusMark is told the area moved.
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
          [this] { FocusMark::areaMoved(this); });
}

void PaintedRowList::setRows(int count, RowPainter painter) {
  // The painter is replaced before the count changes, so repaints caused by the model already use
  // it. When the count is unchanged, the explicit viewport update below makes sure the new painter
  // is drawn.
  painter_ = std::move(painter);
  const bool sameCount = count == model_->rowCount();
  model_->setCount(count);
  // Example: current row 7 with 5 new rows gives 4. With 0 rows it gives -1, meaning no current
  // row, and -1 stays -1.
  currentRow_ = std::min(currentRow_, count - 1);
  _fitAllRows();
  FocusMark::areaMoved(this);
  if (sameCount) {
    viewport()->update();
  }
}

// Makes the list grow to show every row: no scroll bar, and a minimum height of all rows, but
// never less than emptyHeight. Negative input is clamped to 0, so _fitAllRows no longer returns
// early after this call.
void PaintedRowList::setShowsAllRows(int emptyHeight) {
  allRowsEmptyHeight_ = std::max(0, emptyHeight);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setSizePolicy(sizePolicy().horizontalPolicy(), QSizePolicy::MinimumExpanding);
  _fitAllRows();
}

void PaintedRowList::_fitAllRows() {
  if (allRowsEmptyHeight_ < 0) {
    return;
  }
  const int frame = 2 * frameWidth();
  // Example: 3 rows of 44 with emptyHeight 120 and no frame give max(120, 132) = 132; with no rows
  // the result is 120.
  setMinimumHeight(std::max(allRowsEmptyHeight_, rowCount() * rowHeight_) + frame);
  updateGeometry();
}

void PaintedRowList::setRowAction(RowAction action) {
  action_ = std::move(action);
  // The pointing cursor appears only while rows are clickable.
  viewport()->setCursor(action_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void PaintedRowList::setEmptyText(const QString& text) {
  emptyText_ = text;
  viewport()->update();
}

void PaintedRowList::setCopySource(TableCopyMenu::Source source, const QString& fileStem) {
  copySource_ = std::move(source);
  fileStem_ = fileStem;
}

void PaintedRowList::setRowMenuActions(TableCopyMenu::RowActions actions) {
  rowMenuActions_ = std::move(actions);
}

QMenu* PaintedRowList::openCopyMenu(const QPoint& globalPos, std::optional<int> row) {
  return TableCopyMenu::open(this, globalPos, copySource_, row, fileStem_, rowMenuActions_);
}

void PaintedRowList::setCurrentRow(int row) {
  const int count = rowCount();
  // Example: with 5 rows, 9 becomes 4 and -3 becomes -1; with 0 rows, any value gives -1. -1
  // clears the current row without scrolling.
  const int wanted = count == 0 ? -1 : std::clamp(row, -1, count - 1);
  if (wanted >= 0) {
    scrollTo(model_->index(wanted), QAbstractItemView::EnsureVisible);
  }
  if (wanted != currentRow_) {
    currentRow_ = wanted;
    viewport()->update();
  }
  // Called even when the row did not change, since scrollTo may have moved it on screen.
  FocusMark::areaMoved(this);
}

QRect PaintedRowList::focusMarkRect() const {
  // Empty when no row is current. A row scrolled out of view also gives an empty rect through the
  // intersection.
  if (currentRow_ < 0 || currentRow_ >= rowCount()) {
    return {};
  }
  const QRect row = rowRect(currentRow_);
  const QRect inList(viewport()->mapTo(this, row.topLeft()), row.size());
  return inList.intersected(viewport()->geometry());
}

int PaintedRowList::_rowsPerPage() const {
  // Whole rows per viewport height, never below 1. The inner max avoids dividing by a row height
  // of 0. Example: a viewport 300 high with rows of 44 gives 6.
  return std::max(1, viewport()->height() / std::max(1, rowHeight_));
}

void PaintedRowList::_openCurrentRowMenu() {
  const bool onRow = currentRow_ >= 0 && currentRow_ < rowCount();
  if (onRow) {
    scrollTo(model_->index(currentRow_), QAbstractItemView::EnsureVisible);
  }
  // With no current row, the anchor is the viewport's top edge, and the menu opens without a row.
  const QRect row = onRow ? rowRect(currentRow_) : QRect(QPoint(0, 0), QSize(viewport()->width(), 0));
  // Below the row's start, where a click would have opened it.
  const QPoint at = viewport()->mapToGlobal(QPoint(row.left() + 24, row.bottom()));
  // Without a copy source no menu opens. keyMenu_ keeps the menu so that contextMenuEvent can tell
  // it is already showing.
  if (copySource_) {
    keyMenu_ = openCopyMenu(at, onRow ? std::optional<int>(currentRow_) : std::nullopt);
  }
}

QRect PaintedRowList::rowRect(int index) const { return visualRect(model_->index(index)); }

int PaintedRowList::rowCount() const { return model_->rowCount(); }

void PaintedRowList::setRowToolTip(RowToolTip toolTip) { toolTip_ = std::move(toolTip); }

bool PaintedRowList::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip && toolTip_) {
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
    const QString text = index.isValid() ? toolTip_(index.row(), rowRect(index.row()), help->pos())
                                         : QString();
    // An empty text hides any shown tooltip and ignores the event. true is returned either way, so
    // the view's own tooltip handling does not run while a row tooltip is set. The row rect passed
    // to showText hides the tooltip once the pointer leaves that row.
    if (text.isEmpty()) {
      QToolTip::hideText();
      event->ignore();
    } else {
      QToolTip::showText(help->globalPos(), plainToolTip(text), viewport(), rowRect(index.row()));
    }
    return true;
  }
  return QListView::viewportEvent(event);
}

void PaintedRowList::paintEvent(QPaintEvent* event) {
  QListView::paintEvent(event);
  // The empty text is drawn over the painted viewport, and only when there are no rows.
  if (model_->rowCount() == 0 && !emptyText_.isEmpty()) {
    QPainter painter(viewport());
    painter.setFont(Palette::font(13));
    painter.setPen(Palette::mutedGrey());
    painter.drawText(viewport()->rect(), Qt::AlignCenter, emptyText_);
  }
}

}  // namespace zorvane::screens::table

namespace zorvane::screens::table {

void PaintedRowList::mousePressEvent(QMouseEvent* event) {
  // A press below the last row gives -1. pressedRow_ then tints nothing, and the current row is
  // kept.
  const int row = indexAt(event->position().toPoint()).row();
  if (action_ && event->button() == Qt::LeftButton) {
    pressedRow_ = row;
  }
  if (row >= 0) {
    currentRow_ = row;
  }
  viewport()->update();
  QListView::mousePressEvent(event);
}

void PaintedRowList::keyPressEvent(QKeyEvent* event) {
  const int count = rowCount();
  // Without a current row, keys start from the first row in view. The first Up or Down only lands
  // on that row. Example: rows from 10 onwards in view and no current row: Down gives 10, and the
  // next Down gives 11.
  const int from = currentRow_ >= 0 ? currentRow_ : std::max(0, indexAt(QPoint(0, 0)).row());
  const bool started = currentRow_ >= 0;
  std::optional<int> to;
  switch (event->key()) {
    case Qt::Key_Up:
      to = started ? from - 1 : from;
      break;
    case Qt::Key_Down:
      to = started ? from + 1 : from;
      break;
    case Qt::Key_PageUp:
      to = from - _rowsPerPage();
      break;
    case Qt::Key_PageDown:
      to = from + _rowsPerPage();
      break;
    case Qt::Key_Home:
      to = 0;
      break;
    case Qt::Key_End:
      // End with no rows gives -1, but the count > 0 check below skips the move.
      to = count - 1;
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (action_ && currentRow_ >= 0 && currentRow_ < count) {
        action_(currentRow_);
        event->accept();
        return;
      }
      event->ignore();
      return;
    case Qt::Key_F10:
      // Only Shift+F10 falls through to the menu key's handling. F10 alone or with other modifiers
      // is left to the page.
      if (event->modifiers() != Qt::ShiftModifier) {
        event->ignore();
        return;
      }
      [[fallthrough]];
    case Qt::Key_Menu:
      _openCurrentRowMenu();
      event->accept();
      return;
    default:
      // Not a key of the rows: the page around may use it.
      event->ignore();
      return;
  }
  // A move needs rows and no modifiers, so Ctrl+Down and the like are left to the page. Targets
  // are clamped: PageDown from row 8 of 10, with 6 rows per page, gives 14, clamped to 9.
  if (count > 0 && event->modifiers() == Qt::NoModifier) {
    setCurrentRow(std::clamp(*to, 0, count - 1));
    FocusMark::keyboardUsed(this);
    event->accept();
    return;
  }
  event->ignore();
}

void PaintedRowList::wheelEvent(QWheelEvent* event) {
  const QScrollBar* bar = verticalScrollBar();
  const int delta = event->angleDelta().y();
  // Example: scrolled to the bottom with the wheel turning down (negative delta), the list cannot
  // move, so the event is ignored and goes on to the parents.
  const bool atEnd = (delta < 0 && bar->value() >= bar->maximum()) ||
                     (delta > 0 && bar->value() <= bar->minimum());
  if (delta != 0 && atEnd) {
    // Ignored, the event goes on to the parents: the page scrolls.
    event->ignore();
    return;
  }
  QListView::wheelEvent(event);
}

void PaintedRowList::focusInEvent(QFocusEvent* event) {
  // The row the keyboard arrives at is the first one in view; the list does not scroll for it.
  if (currentRow_ < 0 && rowCount() > 0) {
    currentRow_ = std::max(0, indexAt(QPoint(0, 0)).row());
  }
  viewport()->update();
  QAbstractScrollArea::focusInEvent(event);
  FocusMark::areaMoved(this);
}

void PaintedRowList::focusOutEvent(QFocusEvent* event) {
  // Repaints so the current row's focus tint goes away.
  viewport()->update();
  QAbstractScrollArea::focusOutEvent(event);
}

void PaintedRowList::contextMenuEvent(QContextMenuEvent* event) {
  // Without a copy source, the view's default context-menu handling applies.
  if (!copySource_) {
    QListView::contextMenuEvent(event);
    return;
  }
  if (event->reason() == QContextMenuEvent::Keyboard) {
    // The menu key: the current row's menu, once (a key press may have opened it already).
    if (!keyMenu_ || !keyMenu_->isVisible()) {
      _openCurrentRowMenu();
    }
    event->accept();
    return;
  }
  // Events of the viewport arrive here in viewport coordinates, like the mouse events.
  const QModelIndex index = indexAt(event->pos());
  // A right-click below the last row opens the menu without a row.
  openCopyMenu(event->globalPos(),
               index.isValid() ? std::optional<int>(index.row()) : std::nullopt);
  event->accept();
}

void PaintedRowList::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    QListView::mouseReleaseEvent(event);
  } else {
    // The view reports a click for any button; only the left one runs the row action (a
    // right-click opens the copy menu).
    event->accept();
  }
  // Any release clears the pressed tint, including a press that ended off its row.
  if (pressedRow_ >= 0) {
    pressedRow_ = -1;
    viewport()->update();
  }
}

}  // namespace zorvane::screens::table
