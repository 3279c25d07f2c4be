/*
 * Checks the equity curve built from history rows. It starts at an origin point of 0, compounds
 * one mean 10d return per trade date in date order, and keeps only the newest 80 points.
 */
#include "effectiveness/equity_series.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace zorvane::effectiveness {
namespace {

using store::Json;

Json row(const std::string& date, const Json& t10) {
  return Json{{"trade_date", date}, {"rank", 1}, {"outcomes", {{"10d", {{"return_pct", t10}}}}}};
}

TEST(EquitySeries, StartsAtTheOriginWithoutClosedRows) {
  // A null 10d return and an empty date each drop their row, so only the origin remains.
  const auto points = _equitySeriesFromRows({row("2026-05-08", nullptr), row("", 5)});
  ASSERT_EQ(points.size(), 1u);
  EXPECT_EQ(points[0].label, "起点");
  EXPECT_EQ(points[0].value, 0.0);
}

TEST(EquitySeries, CompoundsDailyMeansInDateOrder) {
  // Written out of order; one day has two rows whose mean counts as one step.
  const auto points = _equitySeriesFromRows(
      {row("2026-05-09", -10), row("2026-05-08", 4), row("2026-05-08", "16"), row(" ", 50)});
  ASSERT_EQ(points.size(), 3u);
  EXPECT_EQ(points[1].label, "2026-05-08");
  // 2026-05-08 averages 4 and the text "16" to 10.
  EXPECT_NEAR(points[1].value, 10.0, 1e-9);
  EXPECT_EQ(points[2].label, "2026-05-09");
  // Compounding gives 1.10 × 0.90 − 1 = −0.01, so the curve reads −1.0; the blank-date row adds no
  // step.
  EXPECT_NEAR(points[2].value, -1.0, 1e-9);

  const auto single = _equitySeriesFromRows({row("2026-05-08", 4), row("2026-05-08", 2)});
  ASSERT_EQ(single.size(), 2u);
  EXPECT_NEAR(single[1].value, 3.0, 1e-9);
}

TEST(EquitySeries, KeepsTheLatest80Points) {
  std::vector<Json> rows;
  for (int day = 1; day <= 100; ++day) {
    char date[16];
    std::snprintf(date, sizeof date, "2026-%03d", day);
    rows.push_back(row(date, 1));
  }
  const auto points = _equitySeriesFromRows(rows);
  // 100 dates plus the origin make 101 points, and the newest 80 begin at day 21, so the origin is
  // dropped.
  ASSERT_EQ(points.size(), 80u);
  EXPECT_EQ(points.front().label, "2026-021");
  EXPECT_EQ(points.back().label, "2026-100");
}

}  // namespace
}  // namespace zorvane::effectiveness
