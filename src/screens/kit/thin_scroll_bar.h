#pragma once

// The thin vertical scroll bar of the lists inside panels: a rounded handle in the palette's
// greys on no track, without arrow buttons, kept off the panel's border by its margins.

#include <QColor>
#include <QString>

class QScrollBar;

namespace zorvane::screens {

class ThinScrollBar {
 public:
  // Slate 300 at rest, the palette's muted grey under the pointer or while dragged.
  static QColor handle();
  static QColor handleHover();
  // Width of the bar, its margins included: a 6-wide handle with 2 of margin on each side.
  static constexpr int kWidth = 10;

  static QString styleSheet();
  static void apply(QScrollBar* bar);
};

}  // namespace zorvane::screens
