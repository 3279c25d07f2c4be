#include "screens/table/painted_row_list.h"

#include "screens/kit/cell_painter.h"
#include "screens/kit/palette.h"
#include "screens/kit/plain_tool_tip.h"
#include "screens/kit/thin_scroll_bar.h"

#include <QAbstractListModel>
#include <QContextMenuEvent>
#include <QScrollBar>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QHelpEvent>
#include <QToolTip>

namespace zorvane::screens::table {

class PaintedRowList::Model : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : count_; }
  QVariant data(const QModelIndex&, int) const override { return {}; }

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
  setFocusPolicy(Qt::NoFocus);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  ThinScrollBar::apply(verticalScrollBar());
  setMouseTracking(true);
  viewport()->setAttribute(Qt::WA_Hover, true);
  QPalette colours = palette();
  colours.setColor(QPalette::Base, Palette::white());
  setPalette(colours);
  connect(this, &QListView::clicked, this, [this](const QModelIndex& index) {
    if (action_ && index.isValid()) {
      action_(index.row());
    }
  });
}

void PaintedRowList::setRows(int count, RowPainter painter) {
  painter_ = std::move(painter);
  const bool sameCount = count == model_->rowCount();
  model_->setCount(count);
  if (sameCount) {
    viewport()->update();
  }
}

void PaintedRowList::setRowAction(RowAction action) {
  action_ = std::move(action);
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

void PaintedRowList::openCopyMenu(const QPoint& globalPos, std::optional<int> row) {
  TableCopyMenu::open(this, globalPos, copySource_, row, fileStem_);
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
  if (action_ && event->button() == Qt::LeftButton) {
    pressedRow_ = indexAt(event->position().toPoint()).row();
    viewport()->update();
  }
  QListView::mousePressEvent(event);
}

void PaintedRowList::contextMenuEvent(QContextMenuEvent* event) {
  if (!copySource_) {
    QListView::contextMenuEvent(event);
    return;
  }
  // Events of the viewport arrive here in viewport coordinates, like the mouse events.
  const QModelIndex index = indexAt(event->pos());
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
  if (pressedRow_ >= 0) {
    pressedRow_ = -1;
    viewport()->update();
  }
}

}  // namespace zorvane::screens::table
