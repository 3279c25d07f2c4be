/*
 * A one-pixel-wide widget that stretches vertically and fills its whole area with the palette's
 * line grey, separating side-by-side panels.
 */
#include "screens/report/vertical_panel_divider.h"

#include "screens/report/palette.h"

#include <QPainter>

namespace zorvane::report {

VerticalPanelDivider::VerticalPanelDivider(QWidget* parent) : QWidget(parent) {
  setFixedWidth(1);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

void VerticalPanelDivider::paintEvent(QPaintEvent*) {
  QPainter(this).fillRect(rect(), Palette::lineGrey());
}

}  // namespace zorvane::report
