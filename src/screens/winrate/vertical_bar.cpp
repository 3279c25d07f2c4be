/*
 * Draws one filled bar anchored to the bottom, its height a fraction of the widget's. The fraction
 * is clamped once in the constructor, and barRect is recomputed from the current size at every
 * paint.
 */
#include "screens/winrate/vertical_bar.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace zorvane::screens {

VerticalBar::VerticalBar(const QColor& color, double fraction, QWidget* parent)
    : QWidget(parent),
      color_(color),
      fraction_(std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0) {
  setAttribute(Qt::WA_TranslucentBackground);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QRectF VerticalBar::barRect() const {
  const double barHeight = height() * fraction_;
  return {0, height() - barHeight, static_cast<double>(width()), barHeight};
}

void VerticalBar::paintEvent(QPaintEvent*) {
  const QRectF bar = barRect();
  // Nothing is drawn for a zero fraction or a collapsed widget.
  if (bar.height() <= 0 || bar.width() <= 0) {
    return;
  }
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The corner radius shrinks for narrow or short bars so the two top curves never overlap. A 4 px
  // wide bar gets radius 2, and a bar 1.5 px tall gets radius 1.5.
  const double radius = std::min({3.0, bar.width() / 2, bar.height()});
  QPainterPath path;
  path.moveTo(bar.left(), bar.bottom());
  path.lineTo(bar.left(), bar.top() + radius);
  path.quadTo(bar.left(), bar.top(), bar.left() + radius, bar.top());
  path.lineTo(bar.right() - radius, bar.top());
  path.quadTo(bar.right(), bar.top(), bar.right(), bar.top() + radius);
  path.lineTo(bar.right(), bar.bottom());
  path.closeSubpath();
  painter.fillPath(path, color_);
}

}  // namespace zorvane::screens
