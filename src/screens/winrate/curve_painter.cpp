/*
 * Maps a list of equity values onto a canvas. _range gives one vertical window shared by the grid
 * ticks, the curve heights and the zero line. Every x position uses i * width / (n - 1), so
 * curvePoints, drawdownSpan, nearestPoint and _drawCurve agree. paint layers the grid, drawdown
 * shade, curve, zero line, latest label and crosshair in that order, each over the last. With
 * fewer than two points, only a placeholder grid and a waiting text are drawn.
 */
#include "screens/winrate/curve_painter.h"

#include "screens/kit/palette.h"
#include "screens/page/qt_text.h"
#include "store/text_formats.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include <QStringList>

namespace zorvane::screens {

namespace {

QFont _labelFont() {
  return Palette::heavyFont(11);
}

}  // namespace

// Needs a non-empty list because of front(); every caller first checks for at least two points.
// Example: values 5 and 5 give span 1, so the window is 4.9 to 6.1 (lo 4.9, span 1.2).
std::pair<double, double> CurvePainter::_range() const {
  const auto& list = *points;
  double lo = list.front().value;
  double hi = lo;
  for (const auto& point : list) {
    lo = std::min(lo, point.value);
    hi = std::max(hi, point.value);
  }
  const double span = std::max(hi - lo, 1.0);
  return {lo - kHeadroom * span, span * (1 + 2 * kHeadroom)};
}

std::vector<double> CurvePainter::axisTicks() const {
  std::vector<double> ticks;
  if (_count() < 2) {
    return ticks;
  }
  const auto range = _range();
  const double lo = range.first;
  const double span = range.second;
  const double hi = lo + span;
  // Multiples of `step` from the first at or above lo up to hi, with a small tolerance for
  // rounding. A computed negative zero is stored as 0.0.
  const auto ticksOf = [lo, hi](double step) {
    std::vector<double> values;
    for (double k = std::ceil(lo / step); k * step <= hi + 1e-9 * step; k += 1) {
      values.push_back(k * step == 0 ? 0.0 : k * step);
    }
    return values;
  };
  // The largest round step that still gives three or four lines; two when none does.
  const double magnitude = std::pow(10.0, std::floor(std::log10(span)));
  // Steps shrink in order (5, 2.5, 2, 1 times each power), so tick counts only grow. Once a step
  // gives more than four, every smaller one does too, and the inner loop breaks. Example for
  // window 4.9 to 6.1: step 1 gives [5, 6] and is kept as the fallback. Step 0.5 gives [5, 5.5, 6]
  // and is returned.
  for (const double power : {magnitude, magnitude / 10, magnitude / 100}) {
    for (const double nice : {5.0, 2.5, 2.0, 1.0}) {
      std::vector<double> values = ticksOf(nice * power);
      if (values.size() >= 3 && values.size() <= 4) {
        return values;
      }
      if (values.size() > 4) {
        break;
      }
      if (ticks.empty() && values.size() >= 2) {
        ticks = std::move(values);
      }
    }
  }
  return ticks;
}

// Decimals follow the step: a whole step of at least 1 uses 0, a multiple of 0.1 uses 1, anything
// else uses 2. Example: step 0.5 and value 5.5 give "+5.5%". Step 0.25 gives two decimals.
// Negative values carry their own minus sign.
QString CurvePainter::tickLabel(double value, double step) {
  if (value == 0) {
    return QStringLiteral("0%");
  }
  const double rounded = std::round(step);
  const int decimals = std::abs(step - rounded) < 1e-9 && rounded >= 1 ? 0
                       : std::abs(step * 10 - std::round(step * 10)) < 1e-9 ? 1
                                                                             : 2;
  return (value > 0 ? QStringLiteral("+") : QString()) + QString::number(value, 'f', decimals) +
         QStringLiteral("%");
}

std::vector<double> CurvePainter::normalisedHeights() const {
  std::vector<double> heights;
  if (_count() < 2) {
    return heights;
  }
  const auto [lo, span] = _range();
  heights.reserve(points->size());
  for (const auto& point : *points) {
    // Higher values get smaller heights, so they sit nearer the top. Example: window 4.9 to 6.1
    // and value 5 give 1 - 0.1/1.2 ≈ 0.917.
    heights.push_back(1.0 - std::clamp((point.value - lo) / span, 0.0, 1.0));
  }
  return heights;
}

std::optional<double> CurvePainter::zeroLineY(double height) const {
  if (_count() < 2) {
    return std::nullopt;
  }
  const auto [lo, span] = _range();
  // Zero outside the window pins the line to an edge. Example: window 4.9 to 6.1 gives z clamped
  // to 0, so the line lies at the bottom.
  const double z = std::clamp((0.0 - lo) / span, 0.0, 1.0);
  return height * (1.0 - z);
}

std::vector<QPointF> CurvePainter::curvePoints(const QSizeF& size) const {
  const std::vector<double> heights = normalisedHeights();
  std::vector<QPointF> result;
  const std::size_t n = heights.size();
  result.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    // n is at least 2 whenever the loop runs, because heights is empty below two points.
    const double x = static_cast<double>(i) * size.width() / static_cast<double>(n - 1);
    result.emplace_back(x, heights[i] * size.height());
  }
  return result;
}

// Points are found by comparing labels as text, and the first match wins. Example: width 300, four
// points, peak at index 1 and trough at 3 give step 100 and a span from 100 to 300. min() keeps
// the span ordered if the peak's index lies after the trough's.
std::optional<std::pair<double, double>> CurvePainter::drawdownSpan(double width) const {
  if (_count() < 2 || !drawdown) {
    return std::nullopt;
  }
  const auto indexOf = [this](const QString& label) -> std::optional<std::size_t> {
    for (std::size_t i = 0; i < points->size(); ++i) {
      if (toQString((*points)[i].label) == label) {
        return i;
      }
    }
    return std::nullopt;
  };
  const auto trough = indexOf(drawdown->second);
  if (!trough) {
    return std::nullopt;
  }
  // A peak older than the drawn points starts the span at the first point.
  const std::size_t peak = indexOf(drawdown->first).value_or(0);
  const double step = width / static_cast<double>(points->size() - 1);
  return std::pair(static_cast<double>(std::min(peak, *trough)) * step,
                   static_cast<double>(*trough) * step);
}

// x is rounded to the nearest index, and positions beyond either end clamp to the first or last
// point. Example: width 300, four points and x = 140 give 1.4, so index 1.
std::optional<std::size_t> CurvePainter::nearestPoint(double x, double width) const {
  if (_count() < 2 || width <= 0) {
    return std::nullopt;
  }
  const double step = width / static_cast<double>(points->size() - 1);
  const double index = std::clamp(std::round(x / step), 0.0, static_cast<double>(points->size() - 1));
  return static_cast<std::size_t>(index);
}

QString CurvePainter::latestLabel() const {
  if (_count() < 2) {
    return {};
  }
  return toQString(store::formatSignedPercent(points->back().value));
}

// A zero or positive latest value is red, a negative one green. The placeholder case also returns
// red.
QColor CurvePainter::latestLabelColor() const {
  if (_count() < 2) {
    return Palette::red();
  }
  return points->back().value >= 0 ? Palette::red() : Palette::green();
}

// save() and restore() bracket all drawing so the caller's painter settings come back unchanged.
void CurvePainter::paint(QPainter& canvas, const QSizeF& size) const {
  const double w = size.width();
  const double h = size.height();
  canvas.save();
  canvas.setRenderHint(QPainter::Antialiasing, true);

  if (_count() < 2) {
    canvas.setPen(QPen(Palette::lineGrey(), 1.0));
    // Four placeholder lines, at 0, h/3, 2h/3 and h.
    for (int i = 0; i <= 3; ++i) {
      const double y = i * h / 3.0;
      canvas.drawLine(QPointF(0, y), QPointF(w, y));
    }
    _drawLabel(canvas, QStringLiteral("等待历史样本"), QPointF(8, 8), Palette::mutedGrey());
    canvas.restore();
    return;
  }

  _drawAxis(canvas, size);

  if (const auto span = drawdownSpan(w)) {
    canvas.fillRect(QRectF(QPointF(span->first, 0), QPointF(span->second, h)),
                    Palette::withOpacity(Palette::green(), 0.10));
  }

  _drawCurve(canvas, size, normalisedHeights());

  // zeroLineY always has a value here, because fewer than two points returned above.
  const double zeroY = *zeroLineY(h);
  canvas.setPen(QPen(Palette::lineGrey(), 1.2));
  canvas.drawLine(QPointF(0, zeroY), QPointF(w, zeroY));

  // The latest value sits at a fixed 68 pixels from the right edge, at the same top offset as the
  // placeholder text.
  _drawLabel(canvas, latestLabel(), QPointF(w - 68, 8), latestLabelColor());
  _drawCrosshair(canvas, size);
  canvas.restore();
}

// Tick y uses the same lo and span as normalisedHeights, so grid lines line up with the curve.
// With fewer than two ticks, the span stands in as the step, only to choose label decimals.
void CurvePainter::_drawAxis(QPainter& canvas, const QSizeF& size) const {
  const std::vector<double> ticks = axisTicks();
  const auto [lo, span] = _range();
  const double step = ticks.size() >= 2 ? ticks[1] - ticks[0] : span;
  canvas.setFont(Palette::font(10));
  const QFontMetricsF metrics(canvas.font());
  for (const double value : ticks) {
    const double y = size.height() * (1.0 - (value - lo) / span);
    canvas.setPen(QPen(Palette::lineGrey(), 1.0));
    canvas.drawLine(QPointF(0, y), QPointF(size.width(), y));
    // The value sits just above its line, or below it at the top edge.
    const double baseline = y - 3 < metrics.ascent() ? y + metrics.ascent() + 1 : y - 3;
    canvas.setPen(Palette::mutedGrey());
    canvas.drawText(QPointF(3, baseline), tickLabel(value, step));
  }
}

void CurvePainter::_drawCrosshair(QPainter& canvas, const QSizeF& size) const {
  // Draws nothing without a hovered index inside the list or with empty hover text.
  if (!hovered || *hovered >= _count() || hoverText.isEmpty()) {
    return;
  }
  const QPointF at = curvePoints(size)[*hovered];
  canvas.setPen(QPen(Palette::mutedGrey(), 1.0, Qt::DashLine));
  canvas.drawLine(QPointF(at.x(), 0), QPointF(at.x(), size.height()));
  canvas.drawLine(QPointF(0, at.y()), QPointF(size.width(), at.y()));
  canvas.setPen(QPen(Palette::white(), 2.0));
  canvas.setBrush(Palette::red());
  canvas.drawEllipse(at, 4.0, 4.0);

  // The text box sits beside the point, on whichever side has room.
  const QFont font = Palette::font(11);
  const QFontMetricsF metrics(font);
  const QStringList lines = hoverText.split(QLatin1Char('\n'));
  double textWidth = 0;
  for (const QString& line : lines) {
    textWidth = std::max(textWidth, metrics.horizontalAdvance(line));
  }
  // Eight pixels of padding on each side, and one font height per line plus 10.
  const QSizeF box(textWidth + 16, metrics.height() * lines.size() + 10);
  double left = at.x() + 10;
  if (left + box.width() > size.width()) {
    left = at.x() - 10 - box.width();
  }
  const double top = std::clamp(at.y() - box.height() / 2, 0.0, std::max(0.0, size.height() - box.height()));
  // Flipping left can still leave too little room, so the box's left edge is held at 0.
  const QRectF rect(QPointF(std::max(0.0, left), top), box);
  canvas.setPen(QPen(Palette::lineGrey(), 1.0));
  canvas.setBrush(Palette::white());
  canvas.drawRoundedRect(rect, 6, 6);
  canvas.setFont(font);
  canvas.setPen(Palette::ink());
  for (int i = 0; i < lines.size(); ++i) {
    canvas.drawText(QPointF(rect.left() + 8, rect.top() + 5 + metrics.ascent() + i * metrics.height()),
                    lines[i]);
  }
}

// Straight segments join consecutive points, at the same x spacing as curvePoints.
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

}  // namespace zorvane::screens
