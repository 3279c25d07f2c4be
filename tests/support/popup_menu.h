#pragma once

// The popup menu a right-click opened: it shows after the event returns, so tests wait for it.

#include <QApplication>
#include <QMenu>
#include <QTest>

namespace zorvane::testing {

// The visible popup menu, waited for up to ten seconds; null when none opened.
inline QMenu* waitForPopupMenu() {
  QMenu* menu = nullptr;
  // Bounded; the caller checks the menu.
  (void)QTest::qWaitFor(
      [&] {
        menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return menu != nullptr && menu->isVisible();
      },
      10000);
  return menu;
}

}  // namespace zorvane::testing
