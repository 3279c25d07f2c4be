#pragma once

// Draws the compounded return curve: a light grid, the curve scaled to its own range (span at
// least 1 percentage point), a line at 0% over the curve, and the latest value as a label.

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

namespace zorvane::report {

struct CurvePainter {
  using Points = std::shared_ptr<const std::vector<effectiveness::EquityPoint>>;

  // Oldest first; only the values are drawn.
  Points points;

  void paint(QPainter& canvas, const QSizeF& size) const;

  // True unless `old` holds the very same list object (identity, not contents).
  bool shouldRepaint(const CurvePainter& old) const { return old.points != points; }

  // Normalised heights (0 top, 1 bottom) of the points; empty below 2 points.
  std::vector<double> normalisedHeights() const;
  // The zero line's y for a canvas `height` high; none below 2 points.
  std::optional<double> zeroLineY(double height) const;
  // The canvas positions the curve passes through.
  std::vector<QPointF> curvePoints(const QSizeF& size) const;
  // The label text and colour of the last point (empty text below 2 points).
  QString latestLabel() const;
  QColor latestLabelColor() const;

  void _drawCurve(QPainter& canvas, const QSizeF& size, const std::vector<double>& heights) const;
  void _drawLabel(QPainter& canvas, const QString& text, const QPointF& offset,
                  const QColor& color) const;

 private:
  std::size_t _count() const { return points ? points->size() : 0; }
  // lo and span of the values (span at least 1).
  std::pair<double, double> _range() const;
};

}  // namespace zorvane::report
