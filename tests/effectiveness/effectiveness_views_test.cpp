#include "effectiveness/effectiveness_views.h"

#include <gtest/gtest.h>

#include <string>

namespace zorvane::effectiveness {
namespace {

// `count` closed records carrying `reasons`, the i-th with return `returns(i)`.
template <typename Returns>
void addRecords(std::vector<ShadowHistoryRecord>& records, std::vector<std::string> reasons,
                int count, Returns returns) {
  for (int i = 0; i < count; ++i) {
    ShadowHistoryRecord record;
    record.code = "600519";
    record.tradeDate = "2026-05-08";
    record.hasT10 = true;
    record.t10Return = returns(i);
    record.scanReasons = reasons;
    records.push_back(record);
  }
}

TEST(FactorInsight, SuggestionThresholds) {
  using Verdict = FactorInsight::Verdict;
  struct Case {
    std::vector<double> returns;
    const char* suggestion;
    Verdict verdict;
  };
  // Ten samples with `wins` returns of `up` and the rest `down`.
  const auto ten = [](int wins, double up, double down) {
    std::vector<double> values(10, down);
    for (int i = 0; i < wins; ++i) values[static_cast<std::size_t>(i)] = up;
    return values;
  };
  const Case cases[] = {
      {std::vector<double>(9, 5.0), "样本偏少", Verdict::fewSamples},
      {{2, 2, 2, 2, 2, 1, 1, 0, 0, 0}, "保持观察", Verdict::keepWatching},  // mean exactly 1.2, win rate 70
      {{1.21, 1.21, 1.21, 1.21, 1.21, 1.21, 1.21, 1.21, 1.21, 1.21}, "建议加权", Verdict::raiseWeight},
      {ten(4, 5.0, 0.0), "建议降权", Verdict::lowerWeight},    // mean 2.0 but win rate 40
      {ten(5, 1.0, -3.2), "建议降权", Verdict::lowerWeight},   // mean -1.1
      {ten(5, 1.0, -1.0), "保持观察", Verdict::keepWatching},  // mean 0, win rate 50
      {ten(6, 0.5, -0.0), "保持观察", Verdict::keepWatching},
  };
  for (const auto& c : cases) {
    const auto insight = FactorInsight::fromReturns("r", c.returns);
    EXPECT_EQ(insight.suggestion, c.suggestion) << c.returns.size() << " " << c.returns.front();
    EXPECT_EQ(insight.verdict, c.verdict) << c.suggestion;
  }
  // Win rate exactly 55 with a mean above 1.2.
  std::vector<double> twenty(20, -0.5);
  for (int i = 0; i < 11; ++i) twenty[static_cast<std::size_t>(i)] = 3.0;
  const auto edge = FactorInsight::fromReturns("r", twenty);
  EXPECT_DOUBLE_EQ(edge.winRate, 55.0);
  EXPECT_EQ(edge.suggestion, "建议加权");
  const auto empty = FactorInsight::fromReturns("r", {});
  EXPECT_EQ(empty.count, 0);
  EXPECT_EQ(empty.winRate, 0);
  EXPECT_EQ(empty.suggestion, "样本偏少");
}

TEST(FactorInsights, NeedFiveClosedSamplesAndSortBestFirst) {
  std::vector<ShadowHistoryRecord> records;
  addRecords(records, {"四次"}, 4, [](int) { return 9.0; });
  addRecords(records, {"五次"}, 5, [](int) { return 1.0; });
  addRecords(records, {"双计", "双计"}, 3, [](int) { return 2.0; });  // listed twice: 6 samples
  addRecords(records, {"高"}, 10, [](int i) { return i < 8 ? 3.0 : -1.0; });
  // Open records are ignored even though they carry the reason.
  ShadowHistoryRecord open;
  open.scanReasons = {"四次"};
  records.push_back(open);

  const auto insights = _factorInsightsFromRecords(records);
  ASSERT_EQ(insights.size(), 3u);
  EXPECT_EQ(insights[0].reason, "高");
  EXPECT_EQ(insights[0].count, 10);
  EXPECT_DOUBLE_EQ(insights[0].winRate, 80.0);
  EXPECT_DOUBLE_EQ(insights[0].avgReturn, 2.2);
  EXPECT_EQ(insights[0].suggestion, "建议加权");
  EXPECT_EQ(insights[1].reason, "双计");
  EXPECT_EQ(insights[1].count, 6);
  EXPECT_EQ(insights[2].reason, "五次");
  EXPECT_EQ(insights[2].suggestion, "样本偏少");
}

TEST(FactorInsights, KeepTwelveAndFirstMetOrderOnTies) {
  std::vector<ShadowHistoryRecord> records;
  for (int k = 0; k < 20; ++k) {
    const double mean = k < 4 ? 1.0 : k;  // four reasons tie at the same average
    addRecords(records, {"因子" + std::to_string(k)}, 5, [mean](int) { return mean; });
  }
  const auto insights = _factorInsightsFromRecords(records);
  ASSERT_EQ(insights.size(), 12u);
  EXPECT_EQ(insights.front().reason, "因子19");
  EXPECT_EQ(insights[11].reason, "因子8");

  std::vector<ShadowHistoryRecord> ties;
  for (const char* reason : {"乙", "甲", "丙"}) {
    addRecords(ties, {reason}, 5, [](int) { return 1.5; });
  }
  const auto tied = _factorInsightsFromRecords(ties);
  ASSERT_EQ(tied.size(), 3u);
  EXPECT_EQ(tied[0].reason, "乙");
  EXPECT_EQ(tied[1].reason, "甲");
  EXPECT_EQ(tied[2].reason, "丙");
}

TEST(StrategyVersion, HashesUtf16CodeUnits) {
  // Reference values computed over the UTF-16 form of the joined text.
  EXPECT_EQ(_strategyVersionText("稳健", 10, "2026-05-08", "影子Top10"), "shadow-00BE13D3");
  // A character outside the BMP contributes two code units (a surrogate pair).
  EXPECT_EQ(_strategyVersionText("进取😀", 50, "-", "影子总体"), "shadow-6FB09E63");
  EXPECT_EQ(_strategyVersionText("", 0, "-", ""), "shadow-08E04671");
}

}  // namespace
}  // namespace zorvane::effectiveness
