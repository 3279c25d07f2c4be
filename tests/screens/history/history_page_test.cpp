/*
 * Checks the history page, its panels and their row helpers. For the period, factor and ranking
 * rows it covers the verdict, colour and text rules. For the page it covers what is shown for
 * three snapshots: one built from a summary report, one from a weakening run of picks and one from
 * a ranked set of picks. The row helpers are static and are tested on hand-made statistics. The
 * panels are reached through the page or built alone, fed a shared snapshot through setSnapshot,
 * and checked through their tableText output as well as their captions and footers.
 */
#include "screens/desktop/named_tables.h"
#include "screens/history/edge_decay_line.h"
#include "screens/history/entry_group_panel.h"
#include "screens/history/factor_insight_row.h"
#include "screens/history/factor_tuning_panel.h"
#include "screens/history/history_layer_panel.h"
#include "screens/history/history_page.h"
#include "screens/history/history_period_panel.h"
#include "screens/history/history_period_row.h"
#include "screens/history/ranking_skill_panel.h"
#include "screens/history/ranking_skill_row.h"
#include "screens/history/return_text.h"
#include "screens/history/review_records_panel.h"
#include "screens/kit/elided_label.h"
#include "screens/kit/palette.h"
#include "screens/page/qt_text.h"
#include "screens/report_snapshots.h"
#include "screens/table/painted_row_list.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace zorvane::screens {
namespace {

using namespace testing;
using effectiveness::PeriodStats;

// Only the count, the win rate in percent and the average return in percent vary between calls.
PeriodStats period(std::int64_t count, double winRate, double avgReturn) {
  PeriodStats p;
  p.title = "T+3";
  p.count = count;
  p.winRate = winRate;
  p.avgReturn = avgReturn;
  return p;
}

TEST(HistoryPeriodRow, VerdictTable) {
  struct Case {
    PeriodStats stats;
    const char* verdict;
    QColor colour;
  };
  // With a count of 0 the verdict waits whatever the rates are. With samples, a win rate of 55 or
  // 60 and a mean of at least 0 reads effective in red. A rate of 45 or 60 with a negative mean
  // reads neutral in amber. Rates of 44.9 or 0 read as needing more checks in green, even with a
  // positive mean.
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
    const auto [label, colour] = HistoryPeriodRow::verdict(c.stats);
    EXPECT_EQ(label, QString::fromUtf8(c.verdict)) << c.stats.winRate << " " << c.stats.avgReturn;
    EXPECT_EQ(colour, c.colour) << c.verdict;
  }
}

TEST(HistoryPeriodRow, CellTexts) {
  // A count of 0 shows a dash in both the count and the average cells, but with samples a zero
  // average still prints 0.00%, and averages round to two decimals.
  EXPECT_EQ(HistoryPeriodRow::countCell(period(0, 0, 0)), QStringLiteral("-"));
  EXPECT_EQ(HistoryPeriodRow::countCell(period(12, 50, 1)), QStringLiteral("12"));
  EXPECT_EQ(HistoryPeriodRow::averageCell(period(0, 0, 0)), QStringLiteral("-"));
  EXPECT_EQ(HistoryPeriodRow::averageCell(period(2, 50, 0)), QStringLiteral("0.00%"));
  EXPECT_EQ(HistoryPeriodRow::averageCell(period(2, 50, -1.234)), QStringLiteral("-1.23%"));
  // A zero win rate over samples reads "-%".
  EXPECT_EQ(toQString(period(3, 0, -1).winText()), QStringLiteral("-%"));

  // The second argument says whether the value exists. When it is false, the text is a dash and
  // the colour is muted grey whatever the number. When it is true, 0 is drawn red and a loss
  // green.
  EXPECT_EQ(ReturnText::text(0, true), QStringLiteral("0.00%"));
  EXPECT_EQ(ReturnText::color(0, true), Palette::red());
  EXPECT_EQ(ReturnText::text(0, false), QStringLiteral("-"));
  EXPECT_EQ(ReturnText::color(-3, false), Palette::mutedGrey());
  EXPECT_EQ(ReturnText::color(-3, true), Palette::green());
}

TEST(FactorInsightRow, SuggestionColourAndWinCell) {
  using Verdict = effectiveness::FactorInsight::Verdict;
  EXPECT_EQ(FactorInsightRow::suggestionColor(Verdict::raiseWeight), Palette::red());
  EXPECT_EQ(FactorInsightRow::suggestionColor(Verdict::lowerWeight), Palette::green());
  EXPECT_EQ(FactorInsightRow::suggestionColor(Verdict::keepWatching), Palette::amber());
  EXPECT_EQ(FactorInsightRow::suggestionColor(Verdict::fewSamples), Palette::amber());
  // Five losses give no wins, and a zero win rate prints as -% rather than 0.00%.
  effectiveness::FactorInsight insight = effectiveness::FactorInsight::fromReturns("量价", {-1, -2, -3, -4, -5});
  EXPECT_EQ(FactorInsightRow::winCell(insight), QStringLiteral("-%"));
  insight.winRate = 62.5;
  EXPECT_EQ(FactorInsightRow::winCell(insight), QStringLiteral("62.50%"));
}

TEST(FactorInsightRow, AWeightingSuggestionWithoutSignificanceIsMutedAndSaysWhy) {
  using Verdict = effectiveness::FactorInsight::Verdict;
  using Significance = effectiveness::ReturnInterval::Verdict;
  struct Case {
    Verdict suggestion;
    Significance significance;
    bool muted;
  };
  // Only a raise or lower suggestion can be muted, and only when the interval is not significant
  // or is undecidable; keepWatching stays coloured even without significance.
  const std::vector<Case> cases = {
      {Verdict::raiseWeight, Significance::notSignificant, true},
      {Verdict::lowerWeight, Significance::undecidable, true},
      {Verdict::raiseWeight, Significance::positive, false},
      {Verdict::lowerWeight, Significance::negative, false},
      {Verdict::keepWatching, Significance::notSignificant, false},
  };
  for (const Case& c : cases) {
    effectiveness::FactorInsight insight;
    insight.verdict = c.suggestion;
    effectiveness::ReturnInterval interval;
    interval.verdict = c.significance;
    // The tooltip prints the p-value to three decimals, and shows the second argument of
    // suggestionToolTip as m.
    interval.pValue = 0.2134;
    const FactorInsightRow::Entry entry{&insight, &interval};
    EXPECT_EQ(FactorInsightRow::unsupported(entry), c.muted) << int(c.suggestion) << int(c.significance);
    EXPECT_EQ(FactorInsightRow::suggestionCellColor(entry),
              c.muted ? Palette::mutedGrey() : FactorInsightRow::suggestionColor(c.suggestion));
    EXPECT_EQ(FactorInsightRow::suggestionToolTip(entry, 12),
              c.muted ? QStringLiteral("样本不足以支持该建议（p = 0.213，m = 12）") : QString());
  }
}

TEST(HistoryPage, ReportSourceLeavesLayersRecordsAndFactorsEmpty) {
  snapshot::DashboardSnapshot snapshot = baseSnapshot();
  // An effectiveness block parsed from an empty object stands for the summary report. It yields no
  // layer, record or factor rows, while the period panel keeps its four fixed horizons and shows
  // dashes for the missing source time and conclusion.
  snapshot.effectiveness = effectiveness::EffectivenessStats::fromJson(store::Json::object());
  HistoryPage page{screens::PageActions{}};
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

// Thirty Top10 picks on five early dates that gained, thirty on the latest twenty dates that
// lost: a clear weakening, with every pick's reason "放量突破".
snapshot::DashboardSnapshot weakeningSnapshot() {
  std::vector<effectiveness::ShadowHistoryRecord> records;
  // The first thirty records cycle through five dates with T+10 returns of 3.0 to 3.2. The last
  // thirty cycle through twenty later dates with returns of -2.0 to -1.8, and since i % 3 spreads
  // evenly they average -1.9, the figure the decay line reports. Even indexes are marked buyable
  // the same day, which gives the first entry group its thirty.
  for (int i = 0; i < 60; ++i) {
    effectiveness::ShadowHistoryRecord r;
    r.code = std::to_string(600000 + i);
    // arg pads the day to two digits, so every date keeps the YYYY-MM-DD form.
    r.tradeDate = i < 30 ? "2026-01-0" + std::to_string(1 + i % 5)
                         : "2026-03-" + QStringLiteral("%1").arg(1 + i % 20, 2, 10, QLatin1Char('0')).toStdString();
    r.rank = 1 + i % 10;
    r.hasT10 = true;
    r.t10Return = (i < 30 ? 3.0 : -2.0) + 0.1 * (i % 3);
    r.hasT3 = true;
    r.t3Return = r.t10Return / 2;
    r.scanReasons = {"放量突破"};
    r.buyableSummary = i % 2 == 0 ? "same_day 可买" : "未触发买点";
    records.push_back(r);
  }
  snapshot::DashboardSnapshot snapshot = baseSnapshot();
  snapshot.effectiveness =
      effectiveness::EffectivenessStats::fromShadowTop10Records("2026-03-20T16:00:00.000", records);
  return snapshot;
}

TEST(HistoryPage, ShowsHowSureTheFiguresAre) {
  HistoryPage page{screens::PageActions{}};
  const int plainHeight = page.height();
  page.setSnapshot(share(weakeningSnapshot()));

  // The weakening line above the panels, and the page grows by it.
  ASSERT_TRUE(page.decayLine()->isVisibleTo(&page));
  EXPECT_TRUE(page.decayLine()->text().startsWith(QStringLiteral("近期走弱：近20个交易日 T+10 均值 -1.90%")))
      << page.decayLine()->text().toStdString();
  EXPECT_EQ(page.height(), plainHeight + EdgeDecayLine::kHeight + HistoryPage::kSpacing);

  // The interval column of the periods, as the screen, the copy and the export write it.
  const auto snapshot = share(weakeningSnapshot());
  const table::TableText periods = HistoryPeriodPanel::tableText(*snapshot);
  EXPECT_EQ(periods.headings, (QStringList{"周期", "闭合样本", "胜率", "胜率95%区间", "平均收益", "判断"}));
  EXPECT_EQ(periods.rows[0][3], QStringLiteral("-"));  // no T+1 samples
  // Row 3, the last of the four horizons, has closed samples, so its interval prints as a low % ~
  // high % range.
  EXPECT_TRUE(periods.rows[3][3].contains(QStringLiteral("% ~ "))) << periods.rows[3][3].toStdString();

  // The four entry groups, always present, in their order.
  EXPECT_EQ(page.entryGroupPanel()->shownRows(), 4);
  const table::TableText groups = EntryGroupPanel::tableText(*snapshot);
  ASSERT_EQ(groups.rows.size(), 4u);
  // An entry group with no records still gets its row, with a count of 0.
  EXPECT_EQ(groups.rows[0][0], QStringLiteral("当日可买"));
  EXPECT_EQ(groups.rows[0][1], QStringLiteral("30"));
  EXPECT_EQ(groups.rows[1][1], QStringLiteral("0"));
  EXPECT_EQ(groups.rows[3][0], QStringLiteral("未触发买点"));
  EXPECT_EQ(groups.headings.last(), QStringLiteral("T+10显著性"));

  // The factor table keeps its suggestion and adds the significance.
  const table::TableText factors = FactorTuningPanel::tableText(*snapshot);
  // All sixty records share one reason, so the factor table has exactly one row.
  ASSERT_EQ(factors.rows.size(), 1u);
  EXPECT_EQ(factors.headings.last(), QStringLiteral("显著性"));
  EXPECT_EQ(factors.rows[0][5], QStringLiteral("保持观察"));
  EXPECT_EQ(factors.rows[0][6], QStringLiteral("未显著"));
  // The entry group table is registered under the name entry-groups.
  EXPECT_TRUE(NamedTables::names().contains(QStringLiteral("entry-groups")));
}

TEST(HistoryPage, RecordsAreCutAtEighty) {
  snapshot::DashboardSnapshot snapshot = baseSnapshot();
  snapshot.effectiveness.generatedAt = "2026-05-08T16:20:11.000";
  // Two hundred records are given, but the records panel keeps eighty, and its caption counts the
  // rows shown, not the records given.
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
  // The caption shows generatedAt cut to minutes, with a space in place of the T.
  EXPECT_EQ(periods.caption()->text(), QStringLiteral("来源 recommendations.jsonl · 2026-05-08 16:20"));
}

// Three dates of five Top10 picks with T+1 returns: the first two in rank order (5 … 1), the
// last all losses in reverse (-5 … -1); the last date swaps two codes.
snapshot::DashboardSnapshot rankedSnapshot() {
  std::vector<effectiveness::ShadowHistoryRecord> records;
  const char* dates[] = {"2026-05-06", "2026-05-07", "2026-05-08"};
  for (int d = 0; d < 3; ++d) {
    for (int rank = 1; rank <= 5; ++rank) {
      effectiveness::ShadowHistoryRecord r;
      r.tradeDate = dates[d];
      r.rank = rank;
      r.code = d == 2 && rank >= 4 ? "60010" + std::to_string(rank) : "60000" + std::to_string(rank);
      r.hasT1 = true;
      r.t1Return = d < 2 ? 6.0 - rank : rank - 6.0;
      records.push_back(r);
    }
  }
  snapshot::DashboardSnapshot snapshot = baseSnapshot();
  // The third argument, 0.2, is the round-trip cost in percent that the footer later prints as
  // 0.20%.
  snapshot.effectiveness =
      effectiveness::EffectivenessStats::fromShadowTop10Records("2026-05-08T16:00:00.000", records, 0.2);
  return snapshot;
}

TEST(RankingSkillPanel, RowsCopyAndFooterFromOneDeclaration) {
  const auto snapshot = share(rankedSnapshot());
  HistoryPage page{screens::PageActions{}};
  page.setSnapshot(snapshot);
  RankingSkillPanel* panel = page.skillPanel();
  // There are four rows, one per horizon, even though only T+1 has returns.
  EXPECT_EQ(panel->shownRows(), 4);
  // Two dates ordered perfectly, one reversed: mean coefficient 1/3, two of three positive;
  // wins 5 … 1 twice against losses -5 … -1: payoff 3/3, profit factor 30/15; less the cost
  // 0.2 every win stays a win and the mean drops from 1 to 0.8. Two of five codes are new on
  // the last date: new shares 0 % and 40 %.
  const table::TableText text = RankingSkillPanel::tableText(*snapshot);
  EXPECT_EQ(text.title, QStringLiteral("排序与成本"));
  EXPECT_EQ(text.headings, (QStringList{"周期", "排序IC", "IC 95%区间", "IC显著性", "IC为正占比", "盈亏比",
                                        "盈利因子", "净胜率", "净均值", "净显著性"}));
  ASSERT_EQ(text.rows.size(), 4u);
  EXPECT_EQ(text.rows[0][0], QStringLiteral("T+1"));
  EXPECT_EQ(text.rows[0][1], QStringLiteral("+0.333"));
  // Three dates are too few to judge the coefficient's significance.
  EXPECT_EQ(text.rows[0][3], QStringLiteral("样本不足"));
  EXPECT_EQ(text.rows[0][4], QStringLiteral("66.67%"));
  EXPECT_EQ(text.rows[0][5], QStringLiteral("1.00"));
  EXPECT_EQ(text.rows[0][6], QStringLiteral("2.00"));
  EXPECT_EQ(text.rows[0][7], QStringLiteral("66.67%"));
  EXPECT_EQ(text.rows[0][8], QStringLiteral("+0.80%"));
  // A horizon without returns shows dashes, and its cells carry no number to sort by.
  EXPECT_EQ(text.rows[3].mid(1, 2), (QStringList{"-", "-"}));
  EXPECT_FALSE(text.cells[3][1].number.has_value());
  EXPECT_DOUBLE_EQ(*text.cells[0][1].number, 1.0 / 3.0);
  // A coefficient that may be noise is drawn faded in the sign's colour.
  EXPECT_EQ(text.cells[0][1].color.rgb(), Palette::red().rgb());
  EXPECT_LT(text.cells[0][1].color.alphaF(), 1.0);
  // The 20.0% is the mean of the two new shares, 0 and 40, printed to one decimal.
  EXPECT_EQ(panel->footer()->text(), QStringLiteral("往返成本 0.20% · 近20日新进比例 20.0%"));
  EXPECT_TRUE(NamedTables::byName("skill", *snapshot).has_value());

  // The summary report has no rows to rank: no rows, the settings' cost and no turnover.
  snapshot::DashboardSnapshot summary = baseSnapshot();
  summary.effectiveness = effectiveness::EffectivenessStats::fromJson(store::Json::object());
  summary.settings.config.roundTripCostPct = 0;
  // The same panel is fed again, so setSnapshot must clear the four rows left over from the ranked
  // snapshot.
  page.setSnapshot(share(summary));
  EXPECT_EQ(panel->shownRows(), 0);
  EXPECT_EQ(panel->footer()->text(), QStringLiteral("往返成本 0.00% · 近20日新进比例 -"));
  EXPECT_TRUE(RankingSkillPanel::tableText(summary).rows.empty());
}

TEST(RankingSkillRow, FigureTexts) {
  struct Case {
    std::optional<double> value;
    const char* coefficient;
    const char* ratio;
    const char* share;
  };
  // Each formatter prints a dash for a missing or infinite value. The coefficient gets a plus sign
  // above 0 and three decimals, and the ratio gets two decimals. The share gets two decimals and a
  // percent sign unless a digit count is given; 88.46 with 1 gives 88.5%.
  const std::vector<Case> cases = {
      {std::nullopt, "-", "-", "-"},
      {0.0, "0.000", "0.00", "0.00%"},
      {0.12345, "+0.123", "0.12", "0.12%"},
      {-0.25, "-0.250", "-0.25", "-0.25%"},
      {std::numeric_limits<double>::infinity(), "-", "-", "-"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RankingSkillRow::coefficientText(c.value), QString::fromUtf8(c.coefficient));
    EXPECT_EQ(RankingSkillRow::ratioText(c.value), QString::fromUtf8(c.ratio));
    EXPECT_EQ(RankingSkillRow::shareText(c.value), QString::fromUtf8(c.share));
  }
  EXPECT_EQ(RankingSkillRow::shareText(88.46, 1), QStringLiteral("88.5%"));
}

}  // namespace
}  // namespace zorvane::screens
