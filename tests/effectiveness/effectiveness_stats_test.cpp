/*
 * Checks how EffectivenessStats is built: the empty placeholder, lenient parsing of a JSON report,
 * the fallbacks of bestExitText, and building from shadow Top10 history rows. The history tests
 * also check per-code lookups. Expected texts pin the exact number formats shown to users.
 */
#include "effectiveness/effectiveness_stats.h"

#include <gtest/gtest.h>

#include <string>

namespace zorvane::effectiveness {
namespace {

using store::Json;

TEST(EffectivenessStats, EmptyStatistics) {
  // The empty placeholder uses a dash for every text and has no curve or layers.
  const auto stats = EffectivenessStats::empty();
  EXPECT_EQ(stats.label, "影子Top10");
  EXPECT_EQ(stats.generatedAt, "-");
  EXPECT_EQ(stats.t1.title, "-");
  EXPECT_EQ(stats.t10.title, "-");
  EXPECT_EQ(stats.bestRule, "-");
  EXPECT_TRUE(stats.equityCurve.empty());
  EXPECT_TRUE(stats.layers.empty());
  EXPECT_EQ(stats.sampleText(), "影子Top10 样本 -");
  EXPECT_EQ(stats.bestExitText(), "T+10 -");
}

TEST(EffectivenessStats, FromReportReadsEveryLevelLeniently) {
  // Reading is lenient. sample_count 120.6 rounds to 121, the string "80" is read as 80, a "3d"
  // array gives a zero count but keeps its title, and best_rule is trimmed.
  const auto stats = EffectivenessStats::fromJson(Json::parse(R"({
    "generated_at": "2026-05-08T15:30:00",
    "calibration": {"overall": {"sample_count": 120.6, "closed_sample_count": "80",
      "1d": {"count": 80, "win_rate": 55.5, "avg_return_pct": 0.8},
      "10d": {"count": 40, "win_rate": 0, "avg_return_pct": -1.5},
      "3d": []}},
    "exit_backtest": {"best_rule": " trail_5 ",
      "rules": {"trail_5": {"win_rate": 62.345, "avg_return_pct": 2.1}}}})"));
  EXPECT_EQ(stats.label, "影子总体");
  EXPECT_EQ(stats.generatedAt, "2026-05-08T15:30:00");
  EXPECT_EQ(stats.sampleCount, 121);
  EXPECT_EQ(stats.closedSampleCount, 80);
  EXPECT_EQ(stats.t1.title, "T+1");
  EXPECT_EQ(stats.t1.count, 80);
  EXPECT_EQ(stats.t3.title, "T+3");
  EXPECT_EQ(stats.t3.count, 0);
  EXPECT_EQ(stats.t5.title, "T+5");
  EXPECT_EQ(stats.t10.title, "T+10");
  EXPECT_EQ(stats.bestRule, "trail_5");
  EXPECT_DOUBLE_EQ(stats.bestWinRate, 62.345);
  EXPECT_TRUE(stats.recentRecords.empty());
  EXPECT_TRUE(stats.equityCurve.empty());
  EXPECT_EQ(stats.sampleText(), "影子总体 样本 121 / T+1闭合 80");
  // The report's T+10 has samples, so its own figures are shown ("-%" for a win rate of 0).
  EXPECT_EQ(stats.bestExitText(), "T+10 胜率 -% · 均值 -1.50%");
}

TEST(EffectivenessStats, BestExitTextFallsBackToTheReportRule) {
  auto rule = EffectivenessStats::fromJson(Json::parse(R"({
    "exit_backtest": {"best_rule": "trail_5", "rules": {"trail_5": {"win_rate": 62.375,
      "avg_return_pct": 2.1}}}})"));
  // The report has no T+10 samples, so the named rule's figures are used. 62.375 is shown with two
  // decimals and the average with a sign.
  EXPECT_EQ(rule.bestExitText(), "trail_5 胜率 62.38% · 均值 +2.10%");

  auto missing = EffectivenessStats::fromJson(
      Json::parse(R"({"exit_backtest": {"best_rule": "trail_9", "rules": {"trail_5": {}}}})"));
  EXPECT_EQ(missing.bestWinRate, 0);
  EXPECT_EQ(missing.bestExitText(), "trail_9 胜率 -% · 均值 0.00%");

  // An empty object still gets the overall label and period titles but falls back to a dash.
  const auto nothing = EffectivenessStats::fromJson(Json::object());
  EXPECT_EQ(nothing.label, "影子总体");
  EXPECT_EQ(nothing.generatedAt, "-");
  EXPECT_EQ(nothing.sampleCount, 0);
  EXPECT_EQ(nothing.bestRule, "-");
  EXPECT_EQ(nothing.t1.title, "T+1");
  EXPECT_EQ(nothing.bestExitText(), "T+10 -");
  EXPECT_EQ(nothing.sampleText(), "影子总体 样本 -");
}

Json historyRow(const std::string& code, const std::string& date, double rank,
                std::optional<double> t1, std::optional<double> t10) {
  Json outcomes = Json::object();
  if (t1) outcomes["1d"] = {{"return_pct", *t1}};
  if (t10) outcomes["10d"] = {{"return_pct", *t10}};
  return Json{{"code", code}, {"trade_date", date}, {"rank", rank}, {"outcomes", outcomes}};
}

TEST(EffectivenessStats, FromHistoryRowsUsesTop10ForPeriodsAndAllRowsForLayers) {
  const std::vector<Json> rows = {
      historyRow("600519", "2026-05-07", 1, 2.0, 1.0),
      historyRow("000001", "2026-05-07", 10.4, -1.0, 3.0),
      historyRow("000002", "2026-05-07", 10.5, 9.0, 9.0),  // rank 11: layers and records only
      historyRow("600519", "2026-05-08", 2, std::nullopt, std::nullopt),
  };
  const auto stats = EffectivenessStats::fromShadowTop10Rows("2026-05-08T16:00:00.000", rows);
  EXPECT_EQ(stats.label, "影子Top10");
  EXPECT_EQ(stats.generatedAt, "2026-05-08T16:00:00.000");
  EXPECT_EQ(stats.sampleCount, 3);
  EXPECT_EQ(stats.closedSampleCount, 2);
  EXPECT_EQ(stats.t1.title, "T+1");
  EXPECT_DOUBLE_EQ(stats.t1.avgReturn, 0.5);
  EXPECT_EQ(stats.t10.count, 2);
  EXPECT_DOUBLE_EQ(stats.t10.winRate, 100.0);
  EXPECT_EQ(stats.bestRule, "T+10");
  EXPECT_DOUBLE_EQ(stats.bestAvgReturn, 2.0);
  ASSERT_EQ(stats.equityCurve.size(), 2u);
  EXPECT_NEAR(stats.equityCurve[1].value, 2.0, 1e-12);
  ASSERT_EQ(stats.layers.size(), 3u);
  EXPECT_EQ(stats.layers[2].t10.count, 1);
  // Recent records keep all four rows, including rank 11, with the newest date first.
  ASSERT_EQ(stats.recentRecords.size(), 4u);
  EXPECT_EQ(stats.recentRecords[0].tradeDate, "2026-05-08");
  EXPECT_EQ(stats.recentRecords[3].rank, 11);
  EXPECT_EQ(stats.sampleText(), "影子Top10 样本 3 / T+1闭合 2");
  EXPECT_EQ(stats.bestExitText(), "T+10 胜率 100.00% · 均值 +2.00%");

  const auto history = stats.historyForCode("600519");
  EXPECT_EQ(history.count, 2);
  EXPECT_EQ(history.bestRank, 1);
  EXPECT_EQ(history.latest->tradeDate, "2026-05-08");
  // Codes must match exactly; a prefix finds nothing.
  EXPECT_EQ(stats.historyForCode("60051").count, 0);
  EXPECT_EQ(EffectivenessStats::fromJson(Json::object()).historyForCode("600519").summary(),
            "暂无历史闭合记录");
}

TEST(EffectivenessStats, BestExitTextWithHistoryFigures) {
  std::vector<Json> rows;
  // Four of the five T+10 returns are positive (80%), and the mean is 6.17 / 5 = 1.234, shown as
  // +1.23%.
  for (double r : {2.0, 1.702, -1.0, 3.0, 0.468}) {
    rows.push_back(historyRow("600519", "2026-05-08", 1, std::nullopt, r));
  }
  const auto stats = EffectivenessStats::fromShadowTop10Rows("x", rows);
  EXPECT_EQ(stats.bestExitText(), "T+10 胜率 80.00% · 均值 +1.23%");
}

}  // namespace
}  // namespace zorvane::effectiveness
