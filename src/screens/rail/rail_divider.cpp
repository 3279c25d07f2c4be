/*
 * A one-pixel-high widget that stretches across its layout's width and paints itself entirely line
 * grey.
 */
#include "screens/rail/rail_divider.h"

#include "screens/kit/palette.h"

#include <QPainter>

namespace zorvane::screens {

RailDivider::RailDivider(QWidget* parent) : QWidget(parent) {
  setFixedHeight(1);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void RailDivider::paintEvent(QPaintEvent*) {
  QPainter(this).fillRect(rect(), Palette::lineGrey());
}

}  // namespace zorvane::screens
