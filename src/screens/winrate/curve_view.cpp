/*
 * Keeps one CurvePainter as the view's state and paints it on each paintEvent. setPoints and
 * setEvidence update its list and drawdown, scheduling a repaint only when the list identity or
 * the drawdown labels change. Mouse moves map x to the nearest point and store that index with its
 * hover text, built from the point and the evidence's day entry. Leaving the widget clears the
 * hover.
 */
#include "screens/winrate/curve_view.h"

#include "screens/page/qt_text.h"
#include "store/text_formats.h"

#include <QMouseEvent>
#include <QPainter>

namespace zorvane::screens {

CurveView::CurveView(QWidget* parent) : QWidget(parent) {
  setMinimumHeight(40);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  setMouseTracking(true);
}

void CurveView::setPoints(CurvePainter::Points points) {
  // The drawdown is carried over. The hover is cleared because an old index may not match the new
  // list.
  CurvePainter next{std::move(points), painter_.drawdown, std::nullopt, QString()};
  const bool repaint = next.shouldRepaint(painter_);
  painter_ = std::move(next);
  if (repaint) {
    update();
  }
}

void CurveView::setEvidence(std::shared_ptr<const effectiveness::EffectivenessEvidence> evidence) {
  evidence_ = std::move(evidence);
  std::optional<std::pair<QString, QString>> drawdown;
  // A drawdown is set only when a trough date exists. A missing peak date becomes "起点"; when no
  // point has that label, drawdownSpan starts the shade at the first point.
  if (evidence_ && evidence_->curveRisk && evidence_->curveRisk->troughDate) {
    drawdown = std::pair(toQString(evidence_->curveRisk->peakDate.value_or("起点")),
                         toQString(*evidence_->curveRisk->troughDate));
  }
  if (drawdown != painter_.drawdown) {
    painter_.drawdown = std::move(drawdown);
    update();
  }
}

// Lines are the point's label, its cumulative value and, when the evidence has a day for that
// label, the day's mean and row count. An out-of-range index gives empty text, which the crosshair
// treats as nothing to draw.
QString CurveView::hoverText(std::size_t index) const {
  if (!painter_.points || index >= painter_.points->size()) {
    return {};
  }
  const auto& point = (*painter_.points)[index];
  QString text = toQString(point.label) + QStringLiteral("\n累计 ") +
                 toQString(store::formatSignedPercent(point.value));
  const effectiveness::CurveDay* day = evidence_ ? evidence_->curveDay(point.label) : nullptr;
  if (day != nullptr) {
    text += QStringLiteral("\n当日均值 ") + toQString(store::formatSignedPercent(day->mean)) +
            QStringLiteral(" · ") + QString::number(day->rows) + QStringLiteral(" 条");
  }
  return text;
}

void CurveView::setHovered(std::optional<std::size_t> index) {
  // Moving within the same nearest point does not repaint.
  if (index == painter_.hovered) {
    return;
  }
  painter_.hovered = index;
  painter_.hoverText = index ? hoverText(*index) : QString();
  update();
}

void CurveView::mouseMoveEvent(QMouseEvent* event) {
  // The painter receives the widget's own width, which paint also uses, so the hovered index
  // matches the drawn vertex.
  setHovered(painter_.nearestPoint(event->position().x(), width()));
  QWidget::mouseMoveEvent(event);
}

void CurveView::leaveEvent(QEvent* event) {
  setHovered(std::nullopt);
  QWidget::leaveEvent(event);
}

void CurveView::paintEvent(QPaintEvent*) {
  QPainter canvas(this);
  painter_.paint(canvas, QSizeF(size()));
}

}  // namespace zorvane::screens
