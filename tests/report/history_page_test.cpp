/*
 * Tests the history report screen: the verdict and cell texts of a period row, the return and
 * factor suggestion colours, and how HistoryPage and its panels fill from a snapshot. Each page
 * test builds a DashboardSnapshot from baseSnapshot, wraps it with share and hands it to
 * setSnapshot. It then reads back shownRows, captions and footers. The static row helpers are
 * checked directly on hand-made stats, with no widget built.
 */
#include "report/report_snapshots.h"
#include "screens/report/elided_label.h"
#include "screens/report/factor_insight_row.h"
#include "screens/report/factor_tuning_panel.h"
#include "screens/report/history_layer_panel.h"
#include "screens/report/history_page.h"
#include "screens/report/history_period_panel.h"
#include "screens/report/history_period_row.h"
#include "screens/report/table/painted_row_list.h"
#include "screens/report/palette.h"
#include "screens/report/return_text.h"
#include "screens/report/review_records_panel.h"

#include <gtest/gtest.h>

namespace zorvane::report {
namespace {

using namespace testing;
using effectiveness::PeriodStats;

// Only count, winRate and avgReturn vary; the title is fixed because the verdict and cell helpers
// are checked against those three fields alone.
PeriodStats period(std::int64_t count, double winRate, double avgReturn) {
  PeriodStats p;
  p.title = "T+3";
  p.count = count;
  p.winRate = winRate;
  p.avgReturn = avgReturn;
  return p;
}

// The cases pin the boundaries: a zero count always waits, even at 80 win and 5 average. With
// samples, 55 win and zero average already reads as effective. 60 win with a -0.2 average drops to
// neutral, and 44.9 win needs more verification even with a +2 average.
TEST(HistoryPeriodRow, VerdictTable) {
  struct Case {
    PeriodStats stats;
    const char* verdict;
    QColor colour;
  };
  const std::vector<Case> cases = {
      {period(0, 0, 0), "等待样本闭合", Palette::green()},
      {period(0, 80, 5), "等待样本闭合", Palette::green()},
      {period(10, 60, 0.8), "偏有效", Palette::red()},
      {period(10, 55, 0), "偏有效", Palette::red()},
      {period(10, 60, -0.2), "中性观察", Palette::amber()},
      {period(20, 45, -3), "中性观察", Palette::amber()},
      {period(10, 44.9, 2), "需要继续验证", Palette::green()},
      {period(3, 0, -1), "需要继续验证", Palette::green()},
  };
  for (const Case& c : cases) {
    // verdict returns a label and colour pair. On failure the streamed win rate and average
    // identify which case broke.
    const auto [label, colour] = HistoryPeriodRow::verdict(c.stats);
    EXPECT_EQ(label, QString::fromUtf8(c.verdict)) << c.stats.winRate << " " << c.stats.avgReturn;
    EXPECT_EQ(colour, c.colour) << c.verdict;
  }
}

TEST(HistoryPeriodRow, CellTexts) {
  // A zero count gives "-" in both the count and average cells. Averages round to two decimals
  // with a percent sign, so -1.234 shows as "-1.23%".
  EXPECT_EQ(HistoryPeriodRow::countCell(period(0, 0, 0)), QStringLiteral("-"));
  EXPECT_EQ(HistoryPeriodRow::countCell(period(12, 50, 1)), QStringLiteral("12"));
  EXPECT_EQ(HistoryPeriodRow::averageCell(period(0, 0, 0)), QStringLiteral("-"));
  EXPECT_EQ(HistoryPeriodRow::averageCell(period(2, 50, 0)), QStringLiteral("0.00%"));
  EXPECT_EQ(HistoryPeriodRow::averageCell(period(2, 50, -1.234)), QStringLiteral("-1.23%"));
  // A zero win rate over samples reads "-%".
  EXPECT_EQ(QString::fromStdString(period(3, 0, -1).winText()), QStringLiteral("-%"));

  // The second argument decides whether a value is shown. With false, the text is "-" and the
  // colour muted grey whatever the value. With true, zero is red and -3 is green.
  EXPECT_EQ(ReturnText::text(0, true), QStringLiteral("0.00%"));
  EXPECT_EQ(ReturnText::color(0, true), Palette::red());
  EXPECT_EQ(ReturnText::text(0, false), QStringLiteral("-"));
  EXPECT_EQ(ReturnText::color(-3, false), Palette::mutedGrey());
  EXPECT_EQ(ReturnText::color(-3, true), Palette::green());
}

TEST(FactorInsightRow, SuggestionColourAndWinCell) {
  EXPECT_EQ(FactorInsightRow::suggestionColor("建议加权"), Palette::red());
  EXPECT_EQ(FactorInsightRow::suggestionColor("建议降权"), Palette::green());
  EXPECT_EQ(FactorInsightRow::suggestionColor("保持观察"), Palette::amber());
  EXPECT_EQ(FactorInsightRow::suggestionColor("样本偏少"), Palette::amber());
  // Five negative returns give a zero win rate, which shows as "-%". Setting winRate to 62.5 by
  // hand shows it with two decimals.
  effectiveness::FactorInsight insight = effectiveness::FactorInsight::fromReturns("量价", {-1, -2, -3, -4, -5});
  EXPECT_EQ(FactorInsightRow::winCell(insight), QStringLiteral("-%"));
  insight.winRate = 62.5;
  EXPECT_EQ(FactorInsightRow::winCell(insight), QStringLiteral("62.50%"));
}

// An empty JSON object leaves the layer, record and factor panels empty, but the period panel
// still shows four rows. With no generation time, the caption ends in "-" and the footer's T+10
// verdict is "-".
TEST(HistoryPage, ReportSourceLeavesLayersRecordsAndFactorsEmpty) {
  store::DashboardSnapshot snapshot = baseSnapshot();
  snapshot.effectiveness = effectiveness::EffectivenessStats::fromJson(store::Json::object());
  HistoryPage page{shell::PageActions{}};
  page.setSnapshot(share(snapshot));
  EXPECT_EQ(page.layerPanel()->shownRows(), 0);
  EXPECT_EQ(page.recordsPanel()->shownRows(), 0);
  EXPECT_EQ(page.recordsPanel()->caption()->text(), QStringLiteral("最近 0 条 · Top20 历史记录"));
  EXPECT_EQ(page.factorPanel()->shownRows(), 0);
  EXPECT_EQ(page.periodPanel()->shownRows(), 4);
  EXPECT_EQ(page.periodPanel()->caption()->text(), QStringLiteral("来源 recommendations.jsonl · -"));
  EXPECT_EQ(page.periodPanel()->footer()->text(),
            QStringLiteral("当前结论：T+10 -。评分有效性只作为排序反馈，买卖还要看买点、承接和止损。"));
}

// Two hundred records check the cap of 80 shown rows and the caption that reports it. The rank
// cycles through 1 to 20.
TEST(HistoryPage, RecordsAreCutAtEighty) {
  store::DashboardSnapshot snapshot = baseSnapshot();
  snapshot.effectiveness.generatedAt = "2026-05-08T16:20:11.000";
  for (int i = 0; i < 200; ++i) {
    effectiveness::ShadowHistoryRecord r;
    r.code = std::to_string(600000 + i);
    r.tradeDate = "2026-05-08";
    r.rank = 1 + i % 20;
    snapshot.effectiveness.recentRecords.push_back(r);
  }
  ReviewRecordsPanel records;
  records.setSnapshot(share(snapshot));
  EXPECT_EQ(records.shownRows(), 80);
  EXPECT_EQ(records.caption()->text(), QStringLiteral("最近 80 条 · Top20 历史记录"));

  HistoryPeriodPanel periods;
  periods.setSnapshot(share(snapshot));
  // The caption cuts the generation time to minutes and replaces the T separator with a space.
  EXPECT_EQ(periods.caption()->text(), QStringLiteral("来源 recommendations.jsonl · 2026-05-08 16:20"));
}

}  // namespace
}  // namespace zorvane::report
