/*
 * Draws a one-pixel line that stretches to any width, filled with the palette's line grey.
 */
#include "screens/report/rail_divider.h"

#include "screens/report/palette.h"

#include <QPainter>

namespace zorvane::report {

RailDivider::RailDivider(QWidget* parent) : QWidget(parent) {
  setFixedHeight(1);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void RailDivider::paintEvent(QPaintEvent*) {
  QPainter(this).fillRect(rect(), Palette::lineGrey());
}

}  // namespace zorvane::report
