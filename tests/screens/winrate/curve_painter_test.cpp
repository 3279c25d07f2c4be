/*
 * Tests CurvePainter, which draws a shared list of equity points: x is spread evenly from the left
 * edge to the right edge, and y is scaled over the values' range widened by a tenth on each side,
 * with a span of at least 1. The tests also cover the zero line, round axis ticks, a latest-value
 * label coloured by sign, a shaded drawdown band and the nearest-point lookup. The helpers build a
 * painter from bare values and paint it onto a white image, where checking pixel colours shows
 * what was drawn. CurveView adds hover text from the evidence's per-day rows to the same points.
 */
#include "screens/kit/palette.h"
#include "screens/winrate/curve_painter.h"
#include "screens/winrate/curve_view.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace zorvane::screens {
namespace {

using effectiveness::EquityPoint;

// Every point gets the same placeholder day "d", because only the drawdown and hover tests look at
// days.
CurvePainter painterOf(std::vector<double> values) {
  auto points = std::make_shared<std::vector<EquityPoint>>();
  for (double value : values) {
    points->push_back({"d", value});
  }
  CurvePainter painter;
  painter.points = points;
  return painter;
}

// The white fill gives the colour probes a known background, so any non-white pixel comes from the
// painter.
QImage paintImage(const CurvePainter& painter, int w, int h) {
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter canvas(&image);
  painter.paint(canvas, QSizeF(w, h));
  return image;
}

// A pixel matches when the red, green and blue differences add up to at most the tolerance; the
// loops include the rectangle's bottom and right edges.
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

// Traced: the range 0 … 0.4 becomes the span 0 … 1 and is drawn over -0.1 … 1.1, so each unit is
// 120 / 1.2 = 100 px. The value 0 lands at 120 − 10 = 110 and 0.4 at 120 − 50 = 70.
TEST(CurvePainter, FlatCurveUsesSpanOneWithHeadroom) {
  // Span 1 widened by a tenth on each side: -0.1 … 1.1 over the height.
  const CurvePainter painter = painterOf({0.0, 0.4});
  const auto points = painter.curvePoints(QSizeF(200, 120));
  ASSERT_EQ(points.size(), 2u);
  EXPECT_DOUBLE_EQ(points[0].x(), 0);
  EXPECT_NEAR(points[0].y(), 110, 1e-9);  // clear of the bottom edge
  EXPECT_DOUBLE_EQ(points[1].x(), 200);   // last point touches the right edge
  EXPECT_NEAR(points[1].y(), 70, 1e-9);
  EXPECT_NEAR(*painter.zeroLineY(120), 110, 1e-9);
}

// The ticks are round steps that cover the values: 0 … 73.44 uses steps of 25 up to 75. The step
// passed to tickLabel sets the decimals, so a step of 0.5 gives "+0.5%". Positive ticks get a "+"
// and zero gets none.
TEST(CurvePainter, AxisTicksAreThreeOrFourRoundValues) {
  struct Case {
    std::vector<double> values;
    std::vector<double> ticks;
    std::vector<const char*> labels;
  };
  const std::vector<Case> cases = {
      {{-10, 10}, {-10, 0, 10}, {"-10%", "0%", "+10%"}},
      {{0, 73.44}, {0, 25, 50, 75}, {"0%", "+25%", "+50%", "+75%"}},
      {{0, 0.4}, {0, 0.5, 1.0}, {"0%", "+0.5%", "+1.0%"}},
      {{-19.7, 5}, {-20, -10, 0}, {"-20%", "-10%", "0%"}},
      {{100, 103}, {100, 101, 102, 103}, {"+100%", "+101%", "+102%", "+103%"}},
  };
  for (const Case& c : cases) {
    const CurvePainter painter = painterOf(c.values);
    const std::vector<double> ticks = painter.axisTicks();
    ASSERT_EQ(ticks.size(), c.ticks.size()) << c.values.back();
    for (std::size_t i = 0; i < ticks.size(); ++i) {
      EXPECT_NEAR(ticks[i], c.ticks[i], 1e-9) << c.values.back();
      EXPECT_EQ(CurvePainter::tickLabel(ticks[i], ticks[1] - ticks[0]), QString::fromUtf8(c.labels[i]));
    }
  }
}

TEST(CurvePainter, ZeroLinePositionFollowsTheRange) {
  // All below zero: the zero line sits on the top edge.
  EXPECT_DOUBLE_EQ(*painterOf({-5, -2, -8}).zeroLineY(90), 0);
  // -10 .. 10 drawn over -12 .. 12: the zero line is in the middle, the extremes stay clear of
  // the edges.
  const CurvePainter mixed = painterOf({-10, 10, 0});
  // The range -10 … 10 is widened by 2 on each side to 24 units over 240 px, so each unit is 10
  // px. Zero lands at 120, -10 at 220 and 10 at 20, and the middle of three points on a 300 px
  // width sits at x 150.
  EXPECT_DOUBLE_EQ(*mixed.zeroLineY(240), 120);
  const auto points = mixed.curvePoints(QSizeF(300, 240));
  EXPECT_NEAR(points[0].y(), 220, 1e-9);
  EXPECT_NEAR(points[1].y(), 20, 1e-9);
  EXPECT_DOUBLE_EQ(points[1].x(), 150);
  EXPECT_NEAR(points[2].y(), 120, 1e-9);
}

// The colour follows the value, not the rounded text: 0 is red with no sign, while -0.004 rounds
// to "-0.00%" but keeps its minus sign and turns green.
TEST(CurvePainter, LatestLabelTextAndColour) {
  EXPECT_EQ(painterOf({1, 0}).latestLabel(), QStringLiteral("0.00%"));
  EXPECT_EQ(painterOf({1, 0}).latestLabelColor(), Palette::red());
  EXPECT_EQ(painterOf({1, -0.004}).latestLabel(), QStringLiteral("-0.00%"));
  EXPECT_EQ(painterOf({1, -0.004}).latestLabelColor(), Palette::green());
  EXPECT_EQ(painterOf({0, 12.345}).latestLabel(), QStringLiteral("+12.35%"));
}

TEST(CurvePainter, FewerThanTwoPointsShowOnlyGridAndWaitingText) {
  // A default painter, an empty list and a single value all count as "nothing to draw".
  for (const CurvePainter& painter : {CurvePainter{}, painterOf({}), painterOf({0.0})}) {
    EXPECT_TRUE(painter.normalisedHeights().empty());
    EXPECT_FALSE(painter.zeroLineY(100).has_value());
    const QImage image = paintImage(painter, 300, 120);
    // No curve anywhere, waiting text (grey) near the top-left corner, grid on the top edge.
    EXPECT_FALSE(hasColourNear(image, image.rect(), Palette::red(), 30));
    EXPECT_TRUE(hasColourNear(image, QRect(8, 8, 100, 16), Palette::mutedGrey()));
    EXPECT_TRUE(hasColourNear(image, QRect(100, 0, 100, 2), Palette::lineGrey(), 40));
    EXPECT_TRUE(hasColourNear(image, QRect(100, 39, 100, 3), Palette::lineGrey(), 40));
  }
}

TEST(CurvePainter, PaintsCurveAndLatestLabelAtTheTopRight) {
  const QImage gain = paintImage(painterOf({0, 5, 3}), 300, 120);
  EXPECT_TRUE(hasColourNear(gain, QRect(232, 8, 60, 14), Palette::red()));
  const QImage loss = paintImage(painterOf({0, -5, -3}), 300, 120);
  EXPECT_TRUE(hasColourNear(loss, QRect(232, 8, 60, 14), Palette::green()));
}

// shouldRepaint compares the list objects by identity: a painter sharing the same pointer needs no
// repaint, while an equal list in a separate object does.
TEST(CurvePainter, RepaintsOnlyForAnotherListObject) {
  const CurvePainter first = painterOf({1, 2});
  CurvePainter same;
  same.points = first.points;
  const CurvePainter equal = painterOf({1, 2});
  EXPECT_FALSE(same.shouldRepaint(first));
  EXPECT_TRUE(equal.shouldRepaint(first));
}

// Five points over 400 px sit at x 0, 100, 200, 300 and 400, so the peak at the second point and
// the trough at the third give the band 100 … 200.
TEST(CurvePainter, DrawdownSpanIsClippedToTheDrawnPoints) {
  auto points = std::make_shared<std::vector<EquityPoint>>(std::vector<EquityPoint>{
      {"2026-03-02", 1}, {"2026-03-03", 5}, {"2026-03-04", -2}, {"2026-03-05", 3}, {"2026-03-06", 6}});
  CurvePainter painter;
  painter.points = points;
  painter.drawdown = std::pair(QStringLiteral("2026-03-03"), QStringLiteral("2026-03-04"));
  EXPECT_EQ(painter.drawdownSpan(400), std::optional(std::pair(100.0, 200.0)));
  // A peak before the drawn points starts the span at the first point.
  painter.drawdown = std::pair(QStringLiteral("起点"), QStringLiteral("2026-03-04"));
  EXPECT_EQ(painter.drawdownSpan(400), std::optional(std::pair(0.0, 200.0)));
  // A trough that was cut off is not shaded.
  painter.drawdown = std::pair(QStringLiteral("2026-01-02"), QStringLiteral("2026-01-05"));
  EXPECT_FALSE(painter.drawdownSpan(400));
  // At x 140 the point at 100 is nearer than the one at 200, so the answer is index 1. At x 900,
  // past the right edge, the answer is the last index, 4.
  EXPECT_EQ(painter.nearestPoint(140, 400), std::optional<std::size_t>(1));
  EXPECT_EQ(painter.nearestPoint(900, 400), std::optional<std::size_t>(4));
}

// hoverText takes the cumulative value from the points (1.246 shows as +1.25%) and the daily mean
// and row count from the matching curveDays entry. The first point's day has no entry, so its text
// has only the cumulative line.
TEST(CurveView, HoverTextNamesTheDayAndItsRows) {
  auto stats = std::make_shared<effectiveness::EffectivenessEvidence>();
  stats->curveDays = {{"2026-03-02", 1.5, 8, 1.5}, {"2026-03-03", -0.25, 10, 1.246}};
  auto points = std::make_shared<std::vector<EquityPoint>>(
      std::vector<EquityPoint>{{"起点", 0}, {"2026-03-02", 1.5}, {"2026-03-03", 1.246}});
  CurveView view;
  view.setPoints(points);
  view.setEvidence(stats);
  EXPECT_EQ(view.hoverText(2), QStringLiteral("2026-03-03\n累计 +1.25%\n当日均值 -0.25% · 10 条"));
  EXPECT_EQ(view.hoverText(0), QStringLiteral("起点\n累计 0.00%"));
}

}  // namespace
}  // namespace zorvane::screens
