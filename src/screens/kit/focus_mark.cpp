/*
 * Keeps one marked control for the whole application, with a rounded outline widget sized around
 * its visible part. An application-wide event filter sees every widget's focus, geometry,
 * visibility and destroy events: keyboard focus reasons pick a new target through _follow, other
 * reasons clear it, and geometry changes of the target or an ancestor call _place again. The
 * single instance sits in a function-local QPointer, so the static helpers do nothing before
 * install() or after the mark is gone. The outline is made again in the target's window when the
 * focus crosses windows.
 */
#include "screens/kit/focus_mark.h"

#include "screens/kit/focus_mark_area.h"
#include "screens/kit/palette.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPainter>

namespace zorvane::screens {

namespace {

// Only paints: it lets mouse events through and takes no focus, so it never changes the control it
// outlines.
class Outline : public QWidget {
 public:
  explicit Outline(QWidget* window) : QWidget(window) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setObjectName(QStringLiteral("focusMark"));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(Palette::blue(), FocusMark::kWidth));
    painter.setBrush(Qt::NoBrush);
    // The pen is centred on the path, so insetting by half its width (1 pixel for kWidth 2) keeps
    // the stroke inside the widget.
    const double inset = FocusMark::kWidth / 2.0;
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 6, 6);
  }
};

// Tab, Shift+Tab and shortcuts count as keyboard; every other reason does not.
bool _fromKeyboard(Qt::FocusReason reason) {
  return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
         reason == Qt::ShortcutFocusReason;
}

// The part of `widget` inside all its ancestors, in its own coordinates.
QRect _clippedByAncestors(const QWidget* widget) {
  const QWidget* window = widget->window();
  QRect inWindow(widget->mapTo(window, QPoint(0, 0)), widget->size());
  for (const QWidget* parent = widget->parentWidget(); parent != nullptr && parent != window;
       parent = parent->parentWidget()) {
    // Each ancestor below the window narrows the rectangle; the window's own rect is applied after
    // the loop.
    inWindow &= QRect(parent->mapTo(window, QPoint(0, 0)), parent->size());
  }
  inWindow &= window->rect();
  // Example: a 200x40 widget at (100,50) in the window, inside a parent ending at x 250, gives
  // (100,50,150,40) in the window, returned as (0,0,150,40).
  return inWindow.isEmpty() ? QRect() : inWindow.translated(-widget->mapTo(window, QPoint(0, 0)));
}

QPointer<FocusMark>& _installedMark() {
  // QPointer turns null if the mark is deleted, which the static helpers check.
  static QPointer<FocusMark> installed;
  return installed;
}

}  // namespace

FocusMark* FocusMark::install() {
  QPointer<FocusMark>& installed = _installedMark();
  if (!installed) {
    // Parented to the application object, so it lives as long as the application.
    installed = new FocusMark(qApp);
    qApp->installEventFilter(installed);
  }
  return installed;
}

void FocusMark::keyboardUsed(QWidget* widget) {
  FocusMark* mark = _installedMark().data();
  // Only a widget that has the focus can be marked; any other call is ignored.
  if (mark == nullptr || widget == nullptr || !widget->hasFocus()) {
    return;
  }
  // A new target gets the outline; the same target is only placed again, for a FocusMarkArea whose
  // part moved.
  if (mark->target_ != widget) {
    mark->_follow(widget);
  } else {
    mark->_place();
  }
}

bool FocusMark::isMarked(const QWidget* widget) {
  const FocusMark* mark = _installedMark().data();
  return mark != nullptr && widget != nullptr && mark->target_ == widget && mark->outline_ &&
         mark->outline_->isVisible();
}

void FocusMark::areaMoved(QWidget* widget) {
  FocusMark* mark = _installedMark().data();
  if (mark != nullptr && widget != nullptr && mark->target_ == widget) {
    mark->_place();
  }
}

void FocusMark::_follow(QWidget* target) {
  target_ = target;
  if (target == nullptr) {
    if (outline_) {
      outline_->hide();
    }
    return;
  }
  QWidget* window = target->window();
  // The outline is a child of one window: a control in another window gets a new outline there and
  // the old one is deleted.
  if (!outline_ || outline_->parentWidget() != window) {
    delete outline_.data();
    outline_ = new Outline(window);
  }
  _place();
}

void FocusMark::_place() {
  if (!outline_) {
    return;
  }
  QWidget* target = target_.data();
  // Only the part of the control that can be seen (a scrolled page may hide the rest).
  QRect seen;
  if (target != nullptr && target->isVisible()) {
    if (const auto* area = dynamic_cast<const FocusMarkArea*>(target)) {
      // The control's own children (a list's viewport) cover it: only its ancestors clip it.
      seen = _clippedByAncestors(target);
      const QRect part = area->focusMarkRect();
      if (!part.isEmpty()) {
        seen = part.intersected(seen);
      }
    } else {
      seen = target->visibleRegion().boundingRect();
    }
  }
  if (seen.isEmpty()) {
    outline_->hide();
    return;
  }
  // With kWidth 2 and kGap 2 the outline reaches 4 pixels beyond the seen part on each side,
  // clipped to the window.
  const int out = kWidth + kGap;
  QWidget* window = outline_->parentWidget();
  const QRect around(target->mapTo(window, seen.topLeft()), seen.size());
  outline_->setGeometry(around.adjusted(-out, -out, out, out).intersected(window->rect()));
  outline_->show();
  // Raised so it stays above siblings shown after it.
  outline_->raise();
  outline_->update();
}

bool FocusMark::eventFilter(QObject* watched, QEvent* event) {
  // Non-widgets and the outline's own events are skipped.
  if (!watched->isWidgetType() || watched == outline_) {
    return false;
  }
  auto* widget = static_cast<QWidget*>(watched);
  switch (event->type()) {
    case QEvent::FocusIn: {
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      if (_fromKeyboard(reason)) {
        _follow(widget);
      } else if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) {
        // The focus comes back to where it was: so does the mark, if it was there.
        if (target_ != widget) {
          _follow(nullptr);
        }
      } else {
        // A click (or the program) moved the focus: no mark until the keyboard is used again.
        _follow(nullptr);
      }
      break;
    }
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
      // A move or resize of any ancestor shifts the target within its window, so those place the
      // mark again too.
      if (target_ && (widget == target_ || widget->isAncestorOf(target_))) {
        _place();
      }
      break;
    case QEvent::Destroy:
      if (widget == target_) {
        _follow(nullptr);
      }
      break;
    default:
      break;
  }
  // Never consumes an event; it only watches.
  return false;
}

}  // namespace zorvane::screens
