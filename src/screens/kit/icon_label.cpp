/*
 * Paints a Material icon as a glyph of the icon font, centred in a square of the given pixel size;
 * setIcon changes glyph and colour and repaints.
 */
#include "screens/kit/icon_label.h"

#include "screens/kit/material_icons.h"

#include <QPainter>

namespace zorvane::screens {

IconLabel::IconLabel(const QString& icon, const QColor& color, int pixelSize, QWidget* parent)
    : QWidget(parent), icon_(icon), color_(color), size_(pixelSize) {
  // Width and height are both the pixel size, which also sizes the icon font in paintEvent.
  setFixedSize(pixelSize, pixelSize);
  setAttribute(Qt::WA_TranslucentBackground);
}

void IconLabel::setIcon(const QString& icon, const QColor& color) {
  icon_ = icon;
  color_ = color;
  update();
}

void IconLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setFont(MaterialIcons::font(size_));
  painter.setPen(color_);
  painter.drawText(rect(), Qt::AlignCenter, MaterialIcons::glyph(icon_));
}

}  // namespace zorvane::screens
