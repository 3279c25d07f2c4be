/*
 * Tests the win-rate screen's panels and the pipeline progress panel. Each test builds a snapshot,
 * shares it, hands it to setSnapshot, and then reads the child widgets' texts, colours and
 * tooltips. The effectiveness panel fills a caption, a curve section and four period panels, each
 * with win and average stats. The pipeline panel shows the most recent steps and a caption taken
 * from the last success or error.
 */
#include "screens/kit/elided_label.h"
#include "screens/kit/palette.h"
#include "screens/pipeline/pipeline_progress_panel.h"
#include "screens/pipeline/pipeline_step_row.h"
#include "screens/report_snapshots.h"
#include "screens/table/painted_row_list.h"
#include "screens/winrate/curve_section.h"
#include "screens/winrate/curve_view.h"
#include "screens/winrate/effectiveness_panel.h"
#include "screens/winrate/mini_stat.h"
#include "screens/winrate/period_win_panel.h"

#include <gtest/gtest.h>

namespace zorvane::screens {
namespace {

using namespace testing;

// The base snapshot has no statistics, so every figure is a "-" placeholder, yet the win stat
// still uses red and the average stat green.
TEST(EffectivenessPanel, EmptyStatisticsShowPlaceholders) {
  EffectivenessPanel panel;
  panel.setSnapshot(share(baseSnapshot()));
  EXPECT_EQ(panel.caption()->text(), QStringLiteral("影子Top10 样本 -    T+10 -"));
  EXPECT_EQ(panel.curveSection()->caption()->text(), QStringLiteral("有效性报告未生成"));
  for (PeriodWinPanel* period : panel.periods()) {
    ASSERT_NE(period, nullptr);
    EXPECT_EQ(period->winStat()->value(), QStringLiteral("-"));
    EXPECT_EQ(period->winStat()->valueColor(), Palette::red());
    EXPECT_EQ(period->avgStat()->value(), QStringLiteral("-"));
    EXPECT_EQ(period->avgStat()->valueColor(), Palette::green());
    EXPECT_EQ(period->countText(), QStringLiteral("样本数 -"));
  }
}

// Traced: the T+1 returns 1.0 and -2.0 average -0.50%, shown green because the mean is negative.
// The T+3 returns 2.0 and 0.5 average +1.25%, shown red, and both are wins, so the win rate is
// 100.00%. The T+10 list has one return, so its count is 1.
TEST(EffectivenessPanel, PeriodsAndCurveCaptionFromStatistics) {
  snapshot::DashboardSnapshot snapshot = baseSnapshot();
  auto& stats = snapshot.effectiveness;
  stats.generatedAt = "2026-05-08T15:00:00.000";
  stats.sampleCount = 37;
  stats.closedSampleCount = 30;
  stats.t1 = effectiveness::PeriodStats::fromReturns("T+1", {1.0, -2.0});
  stats.t3 = effectiveness::PeriodStats::fromReturns("T+3", {2.0, 0.5});
  stats.t5 = effectiveness::PeriodStats::fromReturns("T+5", {});
  stats.t10 = effectiveness::PeriodStats::fromReturns("T+10", {-1.0});
  stats.equityCurve = {{"起点", 0}, {"2026-05-06", 2.5}, {"2026-05-07", -1.25}};
  auto shared = share(snapshot);
  EffectivenessPanel panel;
  panel.setSnapshot(shared);
  // The caption joins the sample count, the closed T+1 count and the T+10 figures; the single T+10
  // return of -1.0 gives the mean -1.00%.
  EXPECT_EQ(panel.caption()->text(),
            QStringLiteral("影子Top10 样本 37 / T+1闭合 30    T+10 胜率 -% · 均值 -1.00%"));
  // The curve caption counts all three curve points, including the starting point, and names the
  // last value, -1.25.
  EXPECT_EQ(panel.curveSection()->caption()->text(), QStringLiteral("样本日期 3 个 · 最新 -1.25%"));
  EXPECT_EQ(panel.periods()[0]->avgStat()->value(), QStringLiteral("-0.50%"));
  EXPECT_EQ(panel.periods()[0]->avgStat()->valueColor(), Palette::green());
  EXPECT_EQ(panel.periods()[1]->avgStat()->value(), QStringLiteral("+1.25%"));
  EXPECT_EQ(panel.periods()[1]->avgStat()->valueColor(), Palette::red());
  EXPECT_EQ(panel.periods()[1]->winStat()->value(), QStringLiteral("100.00%"));
  EXPECT_EQ(panel.periods()[3]->countText(), QStringLiteral("样本数 1"));
  // Without history rows there are no net figures to add.
  EXPECT_FALSE(panel.periods()[0]->winStat()->toolTip().contains(QStringLiteral("净胜率")));
  // The curve is drawn from the snapshot's own list.
  EXPECT_EQ(panel.curveSection()->curve()->painter().points.get(), &shared->effectiveness.equityCurve);
}

TEST(EffectivenessPanel, PeriodToolTipsAddTheFiguresAfterCosts) {
  std::vector<effectiveness::ShadowHistoryRecord> records;
  for (int i = 0; i < 4; ++i) {
    effectiveness::ShadowHistoryRecord r;
    r.code = std::to_string(600000 + i);
    r.tradeDate = "2026-05-0" + std::to_string(4 + i);
    r.rank = 1;
    r.hasT1 = true;
    // Alternating 0.3 and 1.0 gives two of each across the four T+1 returns.
    r.t1Return = i % 2 == 0 ? 0.3 : 1.0;
    records.push_back(r);
  }
  snapshot::DashboardSnapshot snapshot = baseSnapshot();
  snapshot.effectiveness =
      effectiveness::EffectivenessStats::fromShadowTop10Records("2026-05-08T15:00:00.000", records, 0.5);
  EffectivenessPanel panel;
  panel.setSnapshot(share(snapshot));
  // 0.3 and 1.0 less 0.5: half the returns stay wins, the mean drops from 0.65 to 0.15.
  EXPECT_TRUE(panel.periods()[0]->winStat()->toolTip().endsWith(
      QStringLiteral("\n扣除往返成本 0.50% 后 净胜率 50.00% · 净均值 +0.15%")))
      << panel.periods()[0]->winStat()->toolTip().toStdString();
  // T+10 has no returns at all, so its net figures fall back to "-".
  EXPECT_TRUE(panel.periods()[3]->winStat()->toolTip().endsWith(QStringLiteral("净胜率 - · 净均值 -")));
}

// Builds a step with the given name and status; the message defaults to empty.
store::PipelineStep step(std::string name, std::string status, std::string message = "") {
  store::PipelineStep s;
  s.name = std::move(name);
  s.status = std::move(status);
  s.message = std::move(message);
  return s;
}

TEST(PipelineProgressPanel, LastEightStepsInOrderAndCaption) {
  store::PipelineStatus status;
  for (int i = 1; i <= 12; ++i) {
    status.steps.push_back(step("step" + std::to_string(i), "ok"));
  }
  // Of 12 steps only the last 8 are kept, in their original order: step5 through step12.
  const auto shown = PipelineProgressPanel::shownSteps(status);
  ASSERT_EQ(shown.size(), 8u);
  EXPECT_EQ(shown.front().name, "step5");
  EXPECT_EQ(shown.back().name, "step12");

  status.lastSuccessAt = "2026-05-08T14:03:55.120";
  // The success time is cut to the minute, with the date and time separated by a space.
  EXPECT_EQ(PipelineProgressPanel::captionText(status), QStringLiteral("最近成功：2026-05-08 14:03"));
  status.lastError = "fetch timeout";
  // Once lastError is set, it takes the caption's place even though a success time is also
  // present.
  EXPECT_EQ(PipelineProgressPanel::captionText(status), QStringLiteral("最近错误：fetch timeout"));
  EXPECT_EQ(PipelineProgressPanel::captionText(store::PipelineStatus{}), QStringLiteral("最近成功："));

  // A step with an empty message shows "-".
  EXPECT_EQ(PipelineStepRow::messageText(step("a", "ok")), QStringLiteral("-"));
  EXPECT_EQ(PipelineStepRow::messageText(step("a", "failed", "boom")), QStringLiteral("boom"));
}

TEST(PipelineProgressPanel, EmptyStepListShowsItsText) {
  PipelineProgressPanel panel;
  panel.setSnapshot(share(baseSnapshot()));
  // The base snapshot has no steps, so the list is empty; after the second snapshot it holds one
  // row for each of its two steps.
  EXPECT_EQ(panel.list()->rowCount(), 0);
  snapshot::DashboardSnapshot snapshot = baseSnapshot();
  snapshot.pipeline.steps = {step("a", "timeout"), step("b", "running")};
  panel.setSnapshot(share(snapshot));
  EXPECT_EQ(panel.list()->rowCount(), 2);
}

}  // namespace
}  // namespace zorvane::screens
