/*
 * A fixed one-pixel-wide widget that stretches vertically with its layout and fills its whole
 * rectangle with the palette's line grey.
 */
#include "screens/kit/vertical_panel_divider.h"

#include "screens/kit/palette.h"

#include <QPainter>

namespace zorvane::screens {

VerticalPanelDivider::VerticalPanelDivider(QWidget* parent) : QWidget(parent) {
  setFixedWidth(1);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

void VerticalPanelDivider::paintEvent(QPaintEvent*) {
  QPainter(this).fillRect(rect(), Palette::lineGrey());
}

}  // namespace zorvane::screens
