#include "effectiveness/rank_window.h"

#include "effectiveness/history_statistics.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace zorvane::effectiveness {
namespace {

// Which ranks lie in Top3, Top10 and Top20; no rank (0 or below) and a rank that only wraps
// into a window when cut to 32 bits lie in none.
TEST(RankWindow, RanksInTopThreeTenAndTwenty) {
  const struct {
    std::int64_t rank;
    bool top3, top10, top20;
  } cases[] = {
      {1, true, true, true},          {3, true, true, true},
      {4, false, true, true},         {10, false, true, true},
      {11, false, false, true},       {20, false, false, true},
      {21, false, false, false},      {0, false, false, false},
      {-1, false, false, false},      {(std::int64_t{1} << 32) + 5, false, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(top3Ranks.contains(c.rank), c.top3) << c.rank;
    EXPECT_EQ(top10Ranks.contains(c.rank), c.top10) << c.rank;
    EXPECT_EQ(top20Ranks.contains(c.rank), c.top20) << c.rank;
  }
  // The layers split Top20 and the first is Top3.
  EXPECT_EQ(_rankLayers[0].ranks.first, top3Ranks.first);
  EXPECT_EQ(_rankLayers[0].ranks.last, top3Ranks.last);
  EXPECT_EQ(_rankLayers[2].ranks.last, top20Ranks.last);
}

// The history keeps only rows ranked in Top20, whatever number the rank is written as.
TEST(RankWindow, TheHistoryKeepsTopTwentyRanksOnly) {
  const struct {
    const char* rank;
    bool kept;
  } cases[] = {
      {"1", true}, {"20", true}, {"20.4", true}, {"21", false}, {"0", false}, {"-3", false},
      {"4294967301", false}, {"\"7\"", true},
  };
  for (const auto& c : cases) {
    const auto row = store::Json::parse(std::string(R"({"trade_date": "2026-05-06", "rank": )") +
                                        c.rank + R"(, "code": "600519"})");
    EXPECT_EQ(_recentRecordsFromRows({row}).size(), c.kept ? 1u : 0u) << c.rank;
  }
}

}  // namespace
}  // namespace zorvane::effectiveness
