/*
 * Exercises CurvePainter, which holds a shared list of equity points and maps their values onto a
 * drawing area. curvePoints spreads the points evenly from the left edge to the right edge and
 * scales their values to the height. zeroLineY gives the height of the zero level, and latestLabel
 * with latestLabelColor format the last value. paint draws the grid, the curve and the label, or
 * waiting text when there are too few points. The helpers build painters from plain values and
 * render them into images, so that pixel colours can be checked.
 */
#include "screens/report/curve_painter.h"
#include "screens/report/curve_view.h"
#include "screens/report/palette.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace zorvane::report {
namespace {

using effectiveness::EquityPoint;

// Each value becomes an EquityPoint with the same label "d"; only the values matter to these
// tests.
CurvePainter painterOf(std::vector<double> values) {
  auto points = std::make_shared<std::vector<EquityPoint>>();
  for (double value : values) {
    points->push_back({"d", value});
  }
  return CurvePainter{points};
}

QImage paintImage(const CurvePainter& painter, int w, int h) {
  // The white background makes any drawn colour stand out from untouched pixels.
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter canvas(&image);
  painter.paint(canvas, QSizeF(w, h));
  return image;
}

// The distance is the sum of the absolute red, green and blue differences, and the area's bounds
// are inclusive.
bool hasColourNear(const QImage& image, const QRect& area, const QColor& colour, int tolerance = 40) {
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
              std::abs(c.blue() - colour.blue()) <=
          tolerance) {
        return true;
      }
    }
  }
  return false;
}

TEST(CurvePainter, FlatCurveUsesSpanOneAndZeroLineOnBottomEdge) {
  const CurvePainter painter = painterOf({0.0, 0.4});
  const auto points = painter.curvePoints(QSizeF(200, 100));
  ASSERT_EQ(points.size(), 2u);
  EXPECT_DOUBLE_EQ(points[0].x(), 0);
  EXPECT_DOUBLE_EQ(points[0].y(), 100);  // bottom edge
  EXPECT_DOUBLE_EQ(points[1].x(), 200);  // last point touches the right edge
  EXPECT_NEAR(points[1].y(), 60, 1e-9);  // 40 % of the height from the bottom
  EXPECT_DOUBLE_EQ(*painter.zeroLineY(100), 100);
}

TEST(CurvePainter, ZeroLinePositionFollowsTheRange) {
  // All below zero: the zero line sits on the top edge.
  EXPECT_DOUBLE_EQ(*painterOf({-5, -2, -8}).zeroLineY(90), 0);
  // -10 .. 10: the zero line is in the middle, the extremes touch the edges.
  const CurvePainter mixed = painterOf({-10, 10, 0});
  // Trace: the range -10..10 spans 20 over a height of 200, so 0 falls at y 100. Three points
  // across a width of 300 sit at x 0, 150 and 300.
  EXPECT_DOUBLE_EQ(*mixed.zeroLineY(200), 100);
  const auto points = mixed.curvePoints(QSizeF(300, 200));
  EXPECT_DOUBLE_EQ(points[0].y(), 200);
  EXPECT_DOUBLE_EQ(points[1].y(), 0);
  EXPECT_DOUBLE_EQ(points[1].x(), 150);
  EXPECT_DOUBLE_EQ(points[2].y(), 100);
}

TEST(CurvePainter, LatestLabelTextAndColour) {
  // The label has two decimals and a percent sign, with "+" added for positive values. -0.004
  // prints as "-0.00%" yet is green while 0 is red, so the colour follows the value's sign, not
  // the rounded text.
  EXPECT_EQ(painterOf({1, 0}).latestLabel(), QStringLiteral("0.00%"));
  EXPECT_EQ(painterOf({1, 0}).latestLabelColor(), Palette::red());
  EXPECT_EQ(painterOf({1, -0.004}).latestLabel(), QStringLiteral("-0.00%"));
  EXPECT_EQ(painterOf({1, -0.004}).latestLabelColor(), Palette::green());
  EXPECT_EQ(painterOf({0, 12.345}).latestLabel(), QStringLiteral("+12.35%"));
}

TEST(CurvePainter, FewerThanTwoPointsShowOnlyGridAndWaitingText) {
  // A default-constructed painter, an empty list and a single point must all behave the same way.
  for (const CurvePainter& painter : {CurvePainter{}, painterOf({}), painterOf({0.0})}) {
    EXPECT_TRUE(painter.normalisedHeights().empty());
    EXPECT_FALSE(painter.zeroLineY(100).has_value());
    const QImage image = paintImage(painter, 300, 120);
    // No curve anywhere, waiting text (grey) near the top-left corner, grid on the top edge.
    EXPECT_FALSE(hasColourNear(image, image.rect(), Palette::red(), 30));
    // Grid lines are expected at the top edge and near y 40 of the 120-pixel height.
    EXPECT_TRUE(hasColourNear(image, QRect(8, 8, 100, 16), Palette::mutedGrey()));
    EXPECT_TRUE(hasColourNear(image, QRect(100, 0, 100, 2), Palette::lineGrey(), 40));
    EXPECT_TRUE(hasColourNear(image, QRect(100, 39, 100, 3), Palette::lineGrey(), 40));
  }
}

TEST(CurvePainter, PaintsCurveAndLatestLabelAtTheTopRight) {
  const QImage gain = paintImage(painterOf({0, 5, 3}), 300, 120);
  // The top-right band is x 232..291 and y 8..21, where the last value's label is drawn.
  EXPECT_TRUE(hasColourNear(gain, QRect(232, 8, 60, 14), Palette::red()));
  const QImage loss = paintImage(painterOf({0, -5, -3}), 300, 120);
  EXPECT_TRUE(hasColourNear(loss, QRect(232, 8, 60, 14), Palette::green()));
}

TEST(CurvePainter, RepaintsOnlyForAnotherListObject) {
  const CurvePainter first = painterOf({1, 2});
  // same shares first's vector object, while equal holds equal values in another vector. Only the
  // object it points to decides whether a repaint is needed.
  const CurvePainter same{first.points};
  const CurvePainter equal = painterOf({1, 2});
  EXPECT_FALSE(same.shouldRepaint(first));
  EXPECT_TRUE(equal.shouldRepaint(first));
}

}  // namespace
}  // namespace zorvane::report
