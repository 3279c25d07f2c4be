#pragma once

// Draws the compounded return curve: a light grid at three or four round cumulative values with
// their labels on the left, the maximum drawdown span shaded where it lies among the drawn
// points, the curve scaled to its own range (span at least 1 percentage point) with a tenth of
// it as headroom above and below, a line at 0% over the curve, the latest value as a label, and
// a crosshair on a hovered point.

#include "effectiveness/equity_point.h"

#include <QColor>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QPainter;

namespace zorvane::screens {

struct CurvePainter {
  using Points = std::shared_ptr<const std::vector<effectiveness::EquityPoint>>;

  // Oldest first; only the values are drawn.
  Points points;
  // Labels of the peak and the trough of the maximum drawdown; none when the curve never fell.
  std::optional<std::pair<QString, QString>> drawdown;
  // The hovered point and its text (index into the points).
  std::optional<std::size_t> hovered;
  QString hoverText;

  void paint(QPainter& canvas, const QSizeF& size) const;

  // True unless `old` holds the very same list object (identity, not contents).
  bool shouldRepaint(const CurvePainter& old) const { return old.points != points; }

  // Normalised heights (0 top, 1 bottom) of the points; empty below 2 points.
  std::vector<double> normalisedHeights() const;
  // The zero line's y for a canvas `height` high; none below 2 points.
  std::optional<double> zeroLineY(double height) const;
  // The canvas positions the curve passes through.
  std::vector<QPointF> curvePoints(const QSizeF& size) const;
  // The x range of the shaded drawdown span, clipped to the drawn points; none when the trough
  // is not among them.
  std::optional<std::pair<double, double>> drawdownSpan(double width) const;
  // The index of the drawn point nearest to `x`; none below 2 points.
  std::optional<std::size_t> nearestPoint(double x, double width) const;

  // The cumulative values of the grid lines: three or four round steps (1, 2, 2.5 or 5 times a
  // power of ten) within the drawn range, lowest first; empty below 2 points.
  std::vector<double> axisTicks() const;
  // A grid value's label: "+20%", "0%", "-2.5%" (as many decimals as the step needs).
  static QString tickLabel(double value, double step);

  // The label text and colour of the last point (empty text below 2 points).
  QString latestLabel() const;
  QColor latestLabelColor() const;

  void _drawCurve(QPainter& canvas, const QSizeF& size, const std::vector<double>& heights) const;
  void _drawLabel(QPainter& canvas, const QString& text, const QPointF& offset,
                  const QColor& color) const;
  void _drawCrosshair(QPainter& canvas, const QSizeF& size) const;

 private:
  std::size_t _count() const { return points ? points->size() : 0; }
  void _drawAxis(QPainter& canvas, const QSizeF& size) const;

  // The share of the values' span left free above the highest and below the lowest point.
  static constexpr double kHeadroom = 0.1;
  // lo and span of the drawn range: the values' (span at least 1) widened by the headroom.
  std::pair<double, double> _range() const;
};

}  // namespace zorvane::screens
