/*
 * Draws a value curve on a three-band grid. _range finds the lowest value and the spread,
 * normalisedHeights turns each point into a 0–1 depth from the top, and curvePoints, _drawCurve
 * and zeroLineY scale those depths into a given size. With fewer than two points each helper
 * returns an empty or neutral result, and paint shows a waiting label instead of a curve.
 */
#include "screens/report/curve_painter.h"

#include "screens/report/palette.h"
#include "store/text_formats.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace zorvane::report {

namespace {

QFont _labelFont() {
  return Palette::heavyFont(11);
}

}  // namespace

std::pair<double, double> CurvePainter::_range() const {
  // Called only after a count of at least two has been checked, so front() has an element.
  const auto& list = *points;
  double lo = list.front().value;
  double hi = lo;
  for (const auto& point : list) {
    lo = std::min(lo, point.value);
    hi = std::max(hi, point.value);
  }
  // The spread is at least 1.0, which avoids dividing by zero on a flat series; e.g. values 2, 2
  // give span 1 and both heights 1, the bottom edge.
  return {lo, std::max(hi - lo, 1.0)};
}

std::vector<double> CurvePainter::normalisedHeights() const {
  std::vector<double> heights;
  if (_count() < 2) {
    return heights;
  }
  const auto [lo, span] = _range();
  heights.reserve(points->size());
  for (const auto& point : *points) {
    // Heights run from 0 at the top for the highest value to 1 at the bottom for the lowest; e.g.
    // values 0, 5, 10 give span 10 and heights 1, 0.5, 0.
    heights.push_back(1.0 - std::clamp((point.value - lo) / span, 0.0, 1.0));
  }
  return heights;
}

std::optional<double> CurvePainter::zeroLineY(double height) const {
  if (_count() < 2) {
    return std::nullopt;
  }
  const auto [lo, span] = _range();
  // A zero outside the range is clamped to an edge: values 3 to 8 give z = -0.6, clamped to 0, so
  // the line lies at the bottom.
  const double z = std::clamp((0.0 - lo) / span, 0.0, 1.0);
  return height * (1.0 - z);
}

std::vector<QPointF> CurvePainter::curvePoints(const QSizeF& size) const {
  const std::vector<double> heights = normalisedHeights();
  std::vector<QPointF> result;
  const std::size_t n = heights.size();
  result.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    // Points spread evenly from x = 0 to the full width; n - 1 is never 0 here because heights is
    // empty below two points and the loop does not run.
    const double x = static_cast<double>(i) * size.width() / static_cast<double>(n - 1);
    result.emplace_back(x, heights[i] * size.height());
  }
  return result;
}

QString CurvePainter::latestLabel() const {
  if (_count() < 2) {
    return {};
  }
  return QString::fromStdString(store::formatSignedPercent(points->back().value));
}

QColor CurvePainter::latestLabelColor() const {
  if (_count() < 2) {
    return Palette::red();
  }
  return points->back().value >= 0 ? Palette::red() : Palette::green();
}

void CurvePainter::paint(QPainter& canvas, const QSizeF& size) const {
  const double w = size.width();
  const double h = size.height();
  // save and restore bracket the pen, font, brush and antialiasing changes, on the early return
  // too, so the caller's painter is left as it was.
  canvas.save();
  canvas.setRenderHint(QPainter::Antialiasing, true);

  QPen grid(Palette::lineGrey(), 1.0);
  canvas.setPen(grid);
  // Four lines at 0, h/3, 2h/3 and h mark three equal bands.
  for (int i = 0; i <= 3; ++i) {
    const double y = i * h / 3.0;
    canvas.drawLine(QPointF(0, y), QPointF(w, y));
  }

  if (_count() < 2) {
    _drawLabel(canvas, QStringLiteral("等待历史样本"), QPointF(8, 8), Palette::mutedGrey());
    canvas.restore();
    return;
  }

  _drawCurve(canvas, size, normalisedHeights());

  // The optional has a value here because the case of fewer than two points has already returned.
  const double zeroY = *zeroLineY(h);
  canvas.setPen(QPen(Palette::lineGrey(), 1.2));
  canvas.drawLine(QPointF(0, zeroY), QPointF(w, zeroY));

  // The latest value's label sits 68 pixels left of the right edge, red at 0 or above and green
  // below 0.
  _drawLabel(canvas, latestLabel(), QPointF(w - 68, 8), latestLabelColor());
  canvas.restore();
}

void CurvePainter::_drawCurve(QPainter& canvas, const QSizeF& size,
                              const std::vector<double>& heights) const {
  const std::size_t n = heights.size();
  if (n < 2) {
    return;
  }
  QPainterPath path;
  for (std::size_t i = 0; i < n; ++i) {
    const QPointF at(static_cast<double>(i) * size.width() / static_cast<double>(n - 1),
                     heights[i] * size.height());
    if (i == 0) {
      path.moveTo(at);
    } else {
      path.lineTo(at);
    }
  }
  QPen pen(Palette::red(), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  canvas.setPen(pen);
  canvas.setBrush(Qt::NoBrush);
  canvas.drawPath(path);
}

void CurvePainter::_drawLabel(QPainter& canvas, const QString& text, const QPointF& offset,
                              const QColor& color) const {
  const QFont font = _labelFont();
  canvas.setFont(font);
  canvas.setPen(color);
  // Top-left corner at the offset: draw at the baseline one ascent lower.
  canvas.drawText(QPointF(offset.x(), offset.y() + QFontMetricsF(font).ascent()), text);
}

}  // namespace zorvane::report
