/*
 * Paints a tab button itself: the centred label in the current font, a faint rounded fill on a
 * hovered unselected tab, and a red bar under the selected one. setSelected swaps the font, then
 * asks for a new layout and a repaint.
 */
#include "shell/nav_item.h"

#include "screens/kit/palette.h"

#include <QFontMetrics>
#include <QPainter>

namespace zorvane::shell {

using screens::Palette;

NavItem::NavItem(const QString& label, bool selected, QWidget* parent)
    : QAbstractButton(parent), selected_(selected) {
  setText(label);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::TabFocus);
  setAccessibleName(label);
  setFont(selected_ ? Palette::heavyFont(15) : Palette::font(15, QFont::DemiBold));
  // The width comes from sizeHint, while the height stretches with the bar that holds the tab.
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

void NavItem::setSelected(bool selected) {
  if (selected_ == selected) {
    return;
  }
  selected_ = selected;
  setFont(selected_ ? Palette::heavyFont(15) : Palette::font(15, QFont::DemiBold));
  updateGeometry();
  update();
}

QSize NavItem::sizeHint() const {
  // Measured with the heavier font so the tabs do not move when the selection changes.
  const QFontMetrics metrics(Palette::heavyFont(15));
  // Example: a label 60 px wide in the heavy font gives an 84 x 44 hint, leaving 12 px on each
  // side of the centred text.
  return {metrics.horizontalAdvance(text()) + 24, 44};
}

void NavItem::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (hovered_ && !selected_) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(15, 23, 42, 10));
    painter.drawRoundedRect(QRectF(rect()).adjusted(2, 6, -2, -6), 6, 6);
  }
  painter.setFont(font());
  painter.setPen(selected_ ? Palette::red() : Palette::slate());
  painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
  if (selected_) {
    const int barWidth = 22;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Palette::red());
    // The bar is centred horizontally and 3 px tall, with its top 7 px above the bottom edge; in a
    // 44 px tab it spans y 37 to 40.
    painter.drawRoundedRect(QRectF((width() - barWidth) / 2.0, height() - 7, barWidth, 3), 1.5, 1.5);
  }
}

void NavItem::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  update();
  QAbstractButton::enterEvent(event);
}

void NavItem::leaveEvent(QEvent* event) {
  hovered_ = false;
  update();
  QAbstractButton::leaveEvent(event);
}

}  // namespace zorvane::shell
