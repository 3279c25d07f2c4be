#pragma once

// A wheel turn as the window system delivers it: only such a turn goes on to the parents when
// the widget under the pointer leaves it (Qt keeps a turn that a program sends where it is sent).

#include <QApplication>
#include <QSpontaneKeyEvent>
#include <QWheelEvent>
#include <QWidget>

namespace zorvane::testing {

// Turns the wheel by `delta` (120 a notch; negative: down) over the centre of `target`.
inline void turnWheel(QWidget* target, int delta) {
  const QPoint at = target->rect().center();
  QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QSpontaneKeyEvent::setSpontaneous(&wheel);
  qApp->notify(target, &wheel);
}

}  // namespace zorvane::testing
