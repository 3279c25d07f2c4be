// The system status page: metrics, issues, input files and the refresh log.

#include "screens/kit/palette.h"
#include "screens/manage_fixture.h"
#include "screens/page/qt_text.h"
#include "screens/pipeline/pipeline_full_panel.h"
#include "screens/status/data_source_health_panel.h"
#include "screens/status/system_issue_panel.h"
#include "screens/status/system_issue_tile.h"
#include "screens/status/system_status_page.h"
#include "screens/table/painted_row_list.h"

#include <gtest/gtest.h>

namespace zorvane::screens {
namespace {

using screens::Palette;

TEST(SystemStatusPage, ProjectWithoutPipelineStatusFile) {
  testing::ProjectFolder folder;
  ASSERT_TRUE(folder.valid());
  // The report holds three entries, one of them an empty object; the shadow-candidate metric below
  // is expected to show 2, so only two of them count.
  folder.writeShadowReport(R"([{"code": "600519", "name": "贵州茅台"}, {"code": "000001"}, {}])");
  const auto snapshot = folder.load();

  SystemStatusPage page{screens::PageActions{}};
  // The page reads the current time through this clock; here it is the real wall clock, which the
  // report's staleness issue below is judged against.
  page.setClock([] { return std::chrono::system_clock::now(); });
  page.setSnapshot(snapshot);

  // Each tuple is the label, shown value and colour of metrics 0 to 3, in that order.
  const std::vector<std::tuple<QString, QString, QColor>> expected = {
      {"刷新状态", "状态未知", Palette::green()},
      {"失败步骤", "0", Palette::red()},
      {"影子候选", "2", Palette::amber()},
      {"最近成功", "-", Palette::blue()},
  };
  // The label is streamed into the value and colour failures so a failing case names its metric.
  for (int i = 0; i < 4; ++i) {
    const auto& [label, value, color] = expected[std::size_t(i)];
    EXPECT_EQ(page.metric(i)->look().label, label);
    EXPECT_EQ(page.metric(i)->shownValue(), value) << label.toStdString();
    EXPECT_EQ(page.metric(i)->look().color, color) << label.toStdString();
  }

  // With no status file the caption keeps its prefix with nothing after it, and the step list
  // stays empty.
  EXPECT_EQ(page.pipelinePanel()->shownCaption(), "完成时间：");
  EXPECT_EQ(page.pipelinePanel()->list()->rowCount(), 0);

  // Unknown pipeline status, a report from months ago and no review samples.
  const auto& issues = page.issuePanel()->issues();
  ASSERT_EQ(issues.size(), 3u);
  EXPECT_EQ(issues[0].title, "刷新状态异常");
  EXPECT_EQ(issues[0].detail, "状态未知");
  EXPECT_EQ(issues[1].title, "报告可能过期");
  EXPECT_EQ(issues[2].title, "复盘样本为空");
  EXPECT_EQ(page.issuePanel()->captionText(), "3 条");

  // Only the first 12 characters, the heading and the "shadow-" prefix, are pinned; what follows
  // is not checked.
  EXPECT_EQ(page.healthPanel()->captionText().left(12), "策略版本 shadow-");
  // The file rows are read only once the page reports no pending work; before that they may not be
  // filled in yet.
  ASSERT_TRUE(testing::waitFor([&] { return !page.hasPendingWork(); }));
  const auto& rows = page.healthPanel()->rows();
  // Seven input files: row 0 is the report written above, row 2 the absent status file, row 6 an
  // optional settings file that is also absent.
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows[0].label, "影子推荐报告");
  EXPECT_EQ(rows[0].statusLabel, "正常");
  EXPECT_EQ(rows[0].color, Palette::red());
  // The path is the project root joined with the fixed relative location of the shadow report.
  EXPECT_EQ(rows[0].path,
            toQString(folder.root()) + "/reports/latest/market_scan_shadow.json");
  EXPECT_EQ(rows[2].label, "刷新状态");
  EXPECT_EQ(rows[2].statusLabel, "缺失");
  EXPECT_EQ(rows[2].color, Palette::green());
  // A missing file has no modification time, so "-" is shown.
  EXPECT_EQ(rows[2].modifiedText, "-");
  EXPECT_EQ(rows[6].label, "用户设置");
  EXPECT_EQ(rows[6].statusLabel, "可选缺失");
  EXPECT_EQ(rows[6].color, Palette::amber());
}

TEST(SystemStatusPage, HealthyRunWithStepsAndAnError) {
  // The empty snapshot has no shadow pool, which is why the empty-pool issue shows up in the
  // second half.
  snapshot::DashboardSnapshot snapshot = snapshot::DashboardSnapshot::empty();
  // One of three steps failed, so the failed-steps metric reads 1; the step with only a name still
  // makes a row, giving 3.
  snapshot.pipeline = store::PipelineStatus::fromJson(store::Json::parse(R"({
    "status": "ok", "finished_at": "2024-05-06T15:10:00", "last_success_at": "2024-05-06T15:04:05",
    "last_error": "",
    "steps": [{"name": "scan", "status": "ok", "elapsed_seconds": 12.34, "summary": "done"},
              {"name": "fuse", "status": "failed", "error": "boom"},
              {"name": "report"}]})"));

  SystemStatusPage page{screens::PageActions{}};
  page.setSnapshot(std::make_shared<const snapshot::DashboardSnapshot>(snapshot));
  EXPECT_EQ(page.metric(0)->shownValue(), "刷新正常");
  EXPECT_EQ(page.metric(0)->look().color, Palette::red());
  EXPECT_EQ(page.metric(1)->shownValue(), "1");
  EXPECT_EQ(page.metric(1)->look().color, Palette::green());
  EXPECT_EQ(page.metric(2)->shownValue(), "0");
  // The last-success time is shown to the minute, dropping its seconds.
  EXPECT_EQ(page.metric(3)->shownValue(), "2024-05-06 15:04");
  EXPECT_EQ(page.pipelinePanel()->shownCaption(), "完成时间：2024-05-06 15:10");
  EXPECT_EQ(page.pipelinePanel()->list()->rowCount(), 3);

  // A date-only success value is shown as given, the missing steps empty the list, and a non-empty
  // last_error replaces the finish-time caption.
  snapshot.pipeline = store::PipelineStatus::fromJson(store::Json::parse(
      R"({"status": "failed", "last_success_at": "2024-05-06", "last_error": "磁盘已满"})"));
  page.setSnapshot(std::make_shared<const snapshot::DashboardSnapshot>(snapshot));
  EXPECT_EQ(page.metric(0)->shownValue(), "刷新异常");
  EXPECT_EQ(page.metric(3)->shownValue(), "2024-05-06");
  EXPECT_EQ(page.pipelinePanel()->shownCaption(), "最近错误：磁盘已满");
  EXPECT_EQ(page.pipelinePanel()->list()->rowCount(), 0);
  // The empty pool comes first, then the pipeline's error.
  ASSERT_GE(page.issuePanel()->issues().size(), 2u);
  EXPECT_EQ(page.issuePanel()->issues()[0].title, "影子池为空");
  EXPECT_EQ(page.issuePanel()->issues()[1].detail, "磁盘已满");
  // The issue list has the copy menu of every list; a copy writes each issue's title and detail.
  EXPECT_TRUE(page.issuePanel()->list()->hasCopySource());
  // The copied text is built by the issue tile's table over the page's issues; row 1 is the second
  // issue, the pipeline one.
  const table::TableText copied = SystemIssueTile::table().text(page.issuePanel()->issues());
  EXPECT_EQ(copied.headings.join(QLatin1Char('|')), QStringLiteral("问题|详情"));
  EXPECT_EQ(copied.rows[1].join(QLatin1Char('|')), QStringLiteral("刷新状态异常|磁盘已满"));
  // Waiting here lets the page's background work end before the page is destroyed.
  ASSERT_TRUE(testing::waitFor([&] { return !page.hasPendingWork(); }));
}

// Two snapshots are set back to back; only the second folder's files may end up in the rows.
TEST(SystemStatusPage, OnlyTheLatestFileCheckIsShown) {
  testing::ProjectFolder first;
  testing::ProjectFolder second;
  first.writeShadowReport();
  second.writeShadowReport();
  SystemStatusPage page{screens::PageActions{}};
  page.setSnapshot(first.load());
  page.setSnapshot(second.load());
  ASSERT_TRUE(testing::waitFor([&] { return !page.hasPendingWork(); }));
  ASSERT_EQ(page.healthPanel()->rows().size(), 7u);
  EXPECT_TRUE(page.healthPanel()->rows()[0].path.startsWith(toQString(second.root())));
}

}  // namespace
}  // namespace zorvane::screens
