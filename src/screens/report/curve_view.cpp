/*
 * Holds a CurvePainter and swaps in a new one for each point list, asking Qt to repaint only when
 * the list object itself changed.
 */
#include "screens/report/curve_view.h"

#include <QPainter>

namespace zorvane::report {

CurveView::CurveView(QWidget* parent) : QWidget(parent) {
  setMinimumHeight(40);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void CurveView::setPoints(CurvePainter::Points points) {
  CurvePainter next{std::move(points)};
  // Compared before the move, because painter_ is overwritten on the next line.
  const bool repaint = next.shouldRepaint(painter_);
  painter_ = std::move(next);
  if (repaint) {
    update();
  }
}

void CurveView::paintEvent(QPaintEvent*) {
  QPainter canvas(this);
  painter_.paint(canvas, QSizeF(size()));
}

}  // namespace zorvane::report
