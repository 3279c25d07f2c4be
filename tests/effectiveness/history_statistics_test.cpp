/*
 * Feeds loose JSON rows through the history readers and checks the records and grouped figures
 * that come out. The cases pin which values parse as returns, which buyable horizon is reported,
 * how fields are converted, how fractional ranks round into the three layers, how dates order and
 * cut the recent list, and how one stock's records are summarised. Rows come from small helpers
 * whose rank is a double, so half values can be tested.
 */
#include "effectiveness/history_statistics.h"
#include "effectiveness/shadow_history_summary.h"

#include <gtest/gtest.h>

#include <string>

namespace zorvane::effectiveness {
namespace {

using store::Json;

// Outcomes default to an empty object, which leaves every horizon without a return.
Json row(const std::string& date, double rank, const Json& outcomes = Json::object(),
         const std::string& code = "600519") {
  return Json{{"trade_date", date}, {"rank", rank}, {"code", code}, {"outcomes", outcomes}};
}

Json outcome(const Json& returnPct) { return Json{{"return_pct", returnPct}}; }

TEST(HistoryStatistics, OutcomeReturnIsNoneOnlyWhenItDoesNotParse) {
  struct Case {
    const char* rowJson;
    std::optional<double> expected;
  };
  // Numbers and numeric text with spaces around it parse. Empty text, null, a missing key,
  // booleans and text with a percent sign give nullopt, and so does a non-object at the row,
  // outcomes or horizon level.
  const Case cases[] = {
      {R"({"outcomes": {"1d": {"return_pct": 2.5}}})", 2.5},
      {R"({"outcomes": {"1d": {"return_pct": 0}}})", 0.0},
      {R"({"outcomes": {"1d": {"return_pct": " -1.5 "}}})", -1.5},
      {R"({"outcomes": {"1d": {"return_pct": ""}}})", std::nullopt},
      {R"({"outcomes": {"1d": {"return_pct": null}}})", std::nullopt},
      {R"({"outcomes": {"1d": {}}})", std::nullopt},
      {R"({"outcomes": {"1d": {"return_pct": true}}})", std::nullopt},
      {R"({"outcomes": {"1d": {"return_pct": "5%"}}})", std::nullopt},
      {R"({"outcomes": {"1d": [1]}})", std::nullopt},
      {R"({"outcomes": "1d"})", std::nullopt},
      {R"([])", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(_tryOutcomeReturn(Json::parse(c.rowJson), "1d"), c.expected) << c.rowJson;
  }
  const std::vector<Json> rows = {Json::parse(R"({"outcomes": {"3d": {"return_pct": 1}}})"),
                                  Json::parse(R"({"outcomes": {"3d": {"return_pct": ""}}})"),
                                  Json::parse(R"({"outcomes": {"3d": {"return_pct": "-2"}}})")};
  // An unparsable entry is skipped rather than read as zero, and the remaining returns keep their
  // row order.
  EXPECT_EQ(_outcomeReturns(rows, "3d"), (std::vector<double>{1.0, -2.0}));
}

TEST(HistoryStatistics, BuyableSummaryTakesTheFirstBuyableHorizon) {
  struct Case {
    const char* rowJson;
    const char* expected;
  };
  // Only the boolean true makes a horizon buyable; the text "true" and the number 1 do not.
  const Case cases[] = {
      {R"({"entry_buyability": {"same_day": {"buyable": false}, "next_day": {"buyable": true}}})",
       "next_day 可买"},
      {R"({"entry_buyability": {"same_day": {"buyable": false},
           "next_day": {"buyable": true, "first_buyable_at": " 09:45 "}}})",
       "next_day 可买 09:45"},
      {R"({"entry_buyability": {"3d": {"buyable": true, "first_buyable_at": 10},
           "same_day": {"buyable": true, "first_buyable_at": "09:31"}}})",
       "same_day 可买 09:31"},
      {R"({"entry_buyability": {"same_day": {"buyable": "true"}, "next_day": {"buyable": 1}}})",
       "未触发买点"},
      {R"({"entry_buyability": []})", "未触发买点"},
      {R"({})", "未触发买点"},
  };
  for (const auto& c : cases) {
    // first_buyable_at is appended after trimming, and with no buyable horizon the fallback text
    // is returned.
    EXPECT_EQ(_buyableSummary(Json::parse(c.rowJson)), c.expected) << c.rowJson;
  }
}

TEST(HistoryStatistics, RecordFromJsonReadsEveryFieldLeniently) {
  const auto record = ShadowHistoryRecord::fromJson(Json::parse(R"({
      "code": 600519, "name": "  ", "trade_date": " 2026-05-08 ", "rank": "2.5",
      "shadow_rank_score": null, "scan_score": "71.5",
      "outcomes": {"1d": {"return_pct": 1.5}, "10d": {"return_pct": "-3"}},
      "scan_reasons": ["放量突破", null, 1.0, " 趋势 "]})"));
  // A numeric code is turned into its text.
  EXPECT_EQ(record.code, "600519");
  // A blank name becomes "-".
  EXPECT_EQ(record.name, "-");
  EXPECT_EQ(record.tradeDate, "2026-05-08");
  // The rank text "2.5" is parsed and rounded up to 3.
  EXPECT_EQ(record.rank, 3);
  // A null shadow_rank_score falls back to scan_score, whose text is parsed.
  EXPECT_DOUBLE_EQ(record.score, 71.5);
  EXPECT_TRUE(record.hasT1);
  EXPECT_DOUBLE_EQ(record.t1Return, 1.5);
  // Horizons missing from outcomes stay unset; the 10d text "-3" is parsed.
  EXPECT_FALSE(record.hasT3);
  EXPECT_FALSE(record.hasT5);
  EXPECT_TRUE(record.hasT10);
  EXPECT_DOUBLE_EQ(record.t10Return, -3.0);
  // Reasons that are not strings are written as their JSON text, and string reasons are kept
  // untrimmed.
  EXPECT_EQ(record.scanReasons, (std::vector<std::string>{"放量突破", "null", "1.0", " 趋势 "}));
  // With no entry_buyability, the fallback buyable text is stored.
  EXPECT_EQ(record.buyableSummary, "未触发买点");

  // A score given as text that does not parse is 0; the scan score is not consulted.
  EXPECT_EQ(ShadowHistoryRecord::fromJson(
                Json::parse(R"({"shadow_rank_score": "abc", "scan_score": 70})"))
                .score,
            0);
}

TEST(HistoryStatistics, LayersAreAlwaysThreeAndSplitByRoundedRank) {
  const std::vector<Json> rows = {
      row("2026-05-08", 1, {{"3d", outcome(2)}, {"10d", outcome(4)}}),
      row("2026-05-08", 3.4, {{"3d", outcome(-2)}}),
      row("2026-05-08", 3.5, {{"3d", outcome(6)}}),  // rounds to 4
      row("2026-05-08", 10.5, {{"10d", outcome(1)}}),  // rounds to 11
      row("2026-05-08", 21, {{"3d", outcome(9)}}),
      row("2026-05-08", 0, {{"3d", outcome(9)}}),
  };
  // Ranks are rounded before layering: 3.4 stays in Top1-3, 3.5 moves to Top4-10 and 10.5 to
  // Top11-20. Ranks 21 and 0 fall outside every layer.
  const auto layers = _layerStatsFromRows(rows);
  ASSERT_EQ(layers.size(), 3u);
  EXPECT_EQ(layers[0].label, "Top1-3");
  EXPECT_EQ(layers[0].t3.count, 2);
  EXPECT_DOUBLE_EQ(layers[0].t3.avgReturn, 0.0);
  // Top1-3 holds the T+3 returns 2 and −2, giving a mean of 0 and one win in two, which is 50%.
  EXPECT_DOUBLE_EQ(layers[0].t3.winRate, 50.0);
  EXPECT_EQ(layers[0].t10.count, 1);
  EXPECT_EQ(layers[1].label, "Top4-10");
  EXPECT_EQ(layers[1].t3.count, 1);
  EXPECT_EQ(layers[1].t10.count, 0);
  EXPECT_EQ(layers[1].t10.title, "T+10");
  // A period with no samples prints dashes but keeps its horizon title.
  EXPECT_EQ(layers[1].t10.avgText(), "-");
  EXPECT_EQ(layers[1].t10.winText(), "-");
  EXPECT_EQ(layers[2].label, "Top11-20");
  EXPECT_EQ(layers[2].t3.count, 0);
  EXPECT_EQ(layers[2].t10.count, 1);

  // Even with no rows, all three layers exist with their titles.
  const auto none = _layerStatsFromRows({});
  ASSERT_EQ(none.size(), 3u);
  EXPECT_EQ(none[2].t3.title, "T+3");
}

TEST(HistoryStatistics, RecentRecordsAreNewestFirstAndCutAt500) {
  // 30 days of 20 ranks, written oldest first and worst rank first.
  std::vector<Json> rows;
  for (int day = 1; day <= 30; ++day) {
    char date[16];
    std::snprintf(date, sizeof date, "2026-04-%02d", day);
    for (int rank = 20; rank >= 1; --rank) rows.push_back(row(date, rank));
  }
  rows.push_back(row("2026-05-01", 1, Json::object(), ""));  // no code: dropped
  rows.push_back(row("", 1));                                 // no date: dropped
  rows.push_back(row("2026-05-02", 25));                      // rank out of range: dropped
  // 30 × 20 = 600 valid rows exceed the cap of 500 by 5 whole dates; the three invalid rows never
  // count toward it.
  const auto records = _recentRecordsFromRows(rows);
  ASSERT_EQ(records.size(), 500u);
  EXPECT_EQ(records.front().tradeDate, "2026-04-30");
  EXPECT_EQ(records.front().rank, 1);
  // Within a date the ranks ascend, so the newest date's 20 rows end at index 19.
  EXPECT_EQ(records[19].rank, 20);
  // 25 full days fit; the oldest kept day is the 6th, its better ranks come first.
  EXPECT_EQ(records.back().tradeDate, "2026-04-06");
  EXPECT_EQ(records.back().rank, 20);
  // Index 480 = 24 × 20 is the first row of the 25th and oldest kept date.
  EXPECT_EQ(records[480].tradeDate, "2026-04-06");
  EXPECT_EQ(records[480].rank, 1);
}

TEST(HistoryStatistics, CodeUnitOrderPutsSupplementaryCharactersBeforeHighBmp) {
  EXPECT_LT(_compareCodeUnits("2026-05-08", "2026-05-09"), 0);
  // A string that extends an equal prefix sorts after that prefix.
  EXPECT_GT(_compareCodeUnits("2026-05-08", "2026-05-0"), 0);
  EXPECT_EQ(_compareCodeUnits("影子", "影子"), 0);
  // U+1F600 is the surrogate pair D83D DE00, which sorts below U+FF10 (a full-width digit),
  // although its code point and its UTF-8 bytes are larger.
  EXPECT_LT(_compareCodeUnits("\U0001F600", "\uFF10"), 0);
  EXPECT_GT(_compareCodeUnits("\uFF10", "\U0001F600"), 0);
  // Both characters lie in the BMP, so here the order matches their code points.
  EXPECT_LT(_compareCodeUnits("a\u00E9", "a\u4E00"), 0);
}

TEST(ShadowHistorySummary, SummarisesOneStock) {
  auto record = [](const char* date, int rank, std::optional<double> t10) {
    ShadowHistoryRecord r;
    r.code = "600519";
    r.tradeDate = date;
    r.rank = rank;
    r.hasT10 = t10.has_value();
    r.t10Return = t10.value_or(0);
    r.hasT3 = true;
    r.t3Return = 1;
    return r;
  };
  // Records are given out of date order. The count covers all three, the best rank is the
  // smallest, and T+10 counts only the two records that have a T+10 return.
  const auto summary = ShadowHistorySummary::fromRecords({
      record("2026-05-06", 5, 2.0),
      record("2026-05-08", 2, std::nullopt),
      record("2026-05-07", 14, -1.0),
  });
  EXPECT_EQ(summary.count, 3);
  EXPECT_EQ(summary.bestRank, 2);
  EXPECT_EQ(summary.t3.count, 3);
  EXPECT_EQ(summary.t10.count, 2);
  ASSERT_TRUE(summary.latest.has_value());
  EXPECT_EQ(summary.latest->tradeDate, "2026-05-08");
  // The T+10 returns 2 and −1 give one win in two (50.00%) and a mean of +0.50%.
  EXPECT_EQ(summary.summary(), "出现 3 次 · 最佳排名 #2 · T+10 50.00%/+0.50%");

  const auto open = ShadowHistorySummary::fromRecords({record("2026-05-08", 0, std::nullopt)});
  // Rank 0 is taken as the best rank rather than skipped.
  EXPECT_EQ(open.bestRank, 0);
  EXPECT_EQ(open.summary(), "出现 1 次 · 最佳排名 #0 · T+10 -/-");

  const auto nothing = ShadowHistorySummary::fromRecords({});
  EXPECT_EQ(nothing.summary(), "暂无历史闭合记录");
  EXPECT_FALSE(nothing.latest.has_value());
  EXPECT_EQ(nothing.t3.title, "T+3");
  EXPECT_EQ(nothing.t10.title, "T+10");
}

TEST(ShadowHistorySummary, RecordsOfOneDateKeepTheirOrder) {
  std::vector<ShadowHistoryRecord> records(3);
  records[0].tradeDate = "2026-05-07";
  records[1].tradeDate = "2026-05-08";
  records[1].rank = 9;
  records[2].tradeDate = "2026-05-08";
  records[2].rank = 4;
  // Two records share the newest date, and the first listed (rank 9) is the latest, not the better
  // rank 4.
  EXPECT_EQ(ShadowHistorySummary::fromRecords(records).latest->rank, 9);
}

}  // namespace
}  // namespace zorvane::effectiveness
