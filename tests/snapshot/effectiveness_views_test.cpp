/*
 * Checks that strategyVersion gives a fixed tag for one filled-in snapshot and a different tag
 * once only the effectiveness label changes. It also checks that an empty snapshot yields no
 * factor insights and a placeholder history summary for a code.
 */
#include "snapshot/effectiveness_views.h"

#include "snapshot/dashboard_snapshot.h"

#include <gtest/gtest.h>

namespace zorvane::snapshot {
namespace {

TEST(StrategyVersion, FollowsTheSnapshot) {
  auto snapshot = DashboardSnapshot::empty();
  snapshot.reportDate = "2026-05-08";
  snapshot.settings.config.riskStyle = "稳健";
  snapshot.settings.config.defaultShadowLimit = 10;
  snapshot.effectiveness.label = "影子Top10";
  EXPECT_EQ(strategyVersion(snapshot), "shadow-00BE13D3");
  snapshot.effectiveness.label = "影子总体";
  EXPECT_NE(strategyVersion(snapshot), "shadow-00BE13D3");
  EXPECT_TRUE(factorInsights(snapshot).empty());
  EXPECT_EQ(historyForCode(snapshot, "600519").summary(), "暂无历史闭合记录");
}

}  // namespace
}  // namespace zorvane::snapshot
