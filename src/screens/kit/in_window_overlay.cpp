#include "screens/kit/in_window_overlay.h"

#include <QApplication>
#include <QKeyEvent>
#include <QList>
#include <QPainter>

#include <algorithm>

namespace zorvane::screens {

InWindowOverlay::InWindowOverlay(QWidget* context)
    : QWidget(context != nullptr ? context->window() : nullptr) {
  setFocusPolicy(Qt::StrongFocus);
  if (parentWidget() != nullptr) {
    parentWidget()->installEventFilter(this);
    setGeometry(parentWidget()->rect());
  }
}

InWindowOverlay::~InWindowOverlay() {
  if (filtering_) {
    qApp->removeEventFilter(this);
  }
}

void InWindowOverlay::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(15, 23, 42, 110));
}

void InWindowOverlay::showEvent(QShowEvent* event) {
  // Key events and shortcut checks go to the focused control, which may lie behind the overlay:
  // only an application-wide filter sees them all.
  if (!filtering_) {
    qApp->installEventFilter(this);
    filtering_ = true;
  }
  QWidget::showEvent(event);
}

void InWindowOverlay::hideEvent(QHideEvent* event) {
  if (filtering_) {
    qApp->removeEventFilter(this);
    filtering_ = false;
  }
  QWidget::hideEvent(event);
}

void InWindowOverlay::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  // Every other key stops here: the window behind must not see it.
  event->accept();
}

bool InWindowOverlay::_isBehind(const QObject* object) const {
  const auto* widget = qobject_cast<const QWidget*>(object);
  return widget != nullptr && widget->window() == window() && widget != this &&
         !isAncestorOf(widget);
}

bool InWindowOverlay::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) {
    setGeometry(parentWidget()->rect());
    placeContent();
    return QWidget::eventFilter(watched, event);
  }
  if (!filtering_ || !isVisible()) {
    return QWidget::eventFilter(watched, event);
  }
  const auto* widget = qobject_cast<const QWidget*>(watched);
  if (widget == nullptr || widget->window() != window()) {
    return QWidget::eventFilter(watched, event);
  }
  switch (event->type()) {
    case QEvent::ShortcutOverride:
      // Claimed for the focused control, so no shortcut of the window fires; the key then
      // arrives as an ordinary key press.
      event->accept();
      return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      if (_isBehind(watched)) {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
          close();
        }
        return true;
      }
      break;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

bool InWindowOverlay::focusNextPrevChild(bool next) {
  // The window's focus chain runs through the controls behind; Tab stays among the overlay's.
  // The overlay itself is no stop (its outline would run round the whole window) unless it has
  // no control to go to.
  QList<QWidget*> stops;
  for (QWidget* widget = nextInFocusChain(); widget != nullptr && widget != this;
       widget = widget->nextInFocusChain()) {
    if (isAncestorOf(widget) && widget->isVisibleTo(this) && widget->isEnabled() &&
        (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus) {
      stops.append(widget);
    }
  }
  if (stops.isEmpty()) {
    stops.append(this);
  }
  const int count = static_cast<int>(stops.size());
  const int current = static_cast<int>(stops.indexOf(QApplication::focusWidget()));
  QWidget* target = current < 0 ? stops[next ? 0 : count - 1]
                                : stops[(current + (next ? 1 : count - 1)) % count];
  target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}

}  // namespace zorvane::screens
