/*
 * Runs the controller's full system refresh against a demo project that a Python script builds in
 * a temporary directory. It covers a successful run, a forced failure and a quit in mid-run. Each
 * test starts a controller and waits for its first load. It then triggers _runSystemRefresh and
 * polls with waitFor until the refresh and the re-read that follows it have ended.
 */
#include "project_fixture.h"

#include "shell/dashboard_controller.h"
#include "snapshot/snapshot_loader.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace zorvane::shell {
namespace {

using testing::waitFor;

// The demo project with its demo pipeline, as scripts/run.sh sets it up.
class DemoPipelineTest : public ::testing::Test {
 protected:
  // QProcess::execute returns the script's exit code, and a negative value when it cannot start or
  // crashes, so either case fails here.
  void SetUp() override {
    ASSERT_TRUE(demo_.isValid());
    const QString scripts = QStringLiteral(ZORVANE_SOURCE_DIR "/scripts/");
    ASSERT_EQ(QProcess::execute(QStringLiteral("python3"),
                                {scripts + QStringLiteral("make_demo_project.py"), demo_.path()}),
              0);
  }

  // The variable belongs to the whole process; removing it keeps a forced failure from reaching
  // the next test's refresh.
  void TearDown() override { qunsetenv("ZORVANE_DEMO_PIPELINE_FAIL"); }

  // EXPECT rather than ASSERT, since gtest's fatal assertions need a function that returns void.
  std::unique_ptr<DashboardController> started() {
    DashboardController::Options options;
    options.root = demo_.path().toStdString();
    options.requireDisclaimer = false;
    auto controller = std::make_unique<DashboardController>(std::move(options));
    controller->start();
    EXPECT_TRUE(waitFor([&] { return !controller->loading(); }, 60000));
    return controller;
  }

  QTemporaryDir demo_;
};

TEST_F(DemoPipelineTest, FullRefreshSucceedsAndRereadsFreshStatus) {
  auto controller = started();
  ASSERT_FALSE(controller->loadError().has_value());
  controller->_runSystemRefresh();
  ASSERT_TRUE(waitFor([&] { return !controller->systemRefreshRunning(); }, 120000));
  ASSERT_TRUE(controller->statusMessage().has_value());
  EXPECT_TRUE(controller->statusMessage()->startsWith(QStringLiteral("系统刷新完成："))) << controller->statusMessage()->toStdString();
  // The refresh ends with a re-read of the reports, so the snapshot is checked only once that load
  // is over too.
  ASSERT_TRUE(waitFor([&] { return !controller->loading(); }, 60000));
  EXPECT_EQ(controller->snapshot()->pipeline.status, "ok");
  EXPECT_EQ(controller->snapshot()->pipeline.steps.size(), 7u);
}

TEST_F(DemoPipelineTest, FailingRunReportsItsLastLineAndStatusFile) {
  qputenv("ZORVANE_DEMO_PIPELINE_FAIL", "1");
  auto controller = started();
  controller->_runSystemRefresh();
  ASSERT_TRUE(waitFor([&] { return !controller->systemRefreshRunning(); }, 120000));
  EXPECT_EQ(controller->statusMessage(), QStringLiteral("系统刷新失败：影子评分失败：评分模型输入缺失（演示失败）"));
  ASSERT_TRUE(waitFor([&] { return !controller->loading(); }, 60000));
  EXPECT_EQ(controller->snapshot()->pipeline.status, "failed");
  EXPECT_EQ(controller->snapshot()->pipeline.summary(), "刷新异常");
}

// Closing the window during a run: the demo pipeline, asked to stop, records the stop itself
// as a well-behaved pipeline does, and the next start shows a failed run, not a running one.
TEST_F(DemoPipelineTest, QuitDuringARunLeavesAFailedStatusWithTheStop) {
  auto controller = started();
  controller->_runSystemRefresh();
  // Read straight from disk; a missing or unreadable file gives empty text, and the wait below
  // keeps polling.
  const QString status = demo_.path() + QStringLiteral("/reports/latest/pipeline_status.json");
  const auto statusText = [&] {
    QFile file(status);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  };
  ASSERT_TRUE(waitFor([&] { return statusText().contains(QStringLiteral("\"running\"")); }, 120000));
  // Stopping only after "running" is on disk makes the stop interrupt a run in progress.
  controller->_stopForQuit();
  // Checked with no wait, so the stop must be recorded by the time _stopForQuit returns.
  EXPECT_TRUE(statusText().contains(QStringLiteral("已停止：收到终止信号（SIGTERM）"))) << statusText().toStdString();

  // A fresh loader reads from disk as the next start would, independent of the controller's
  // snapshot.
  const store::PipelineStatus next = snapshot::SnapshotLoader(demo_.path().toStdString()).load()->pipeline;
  EXPECT_EQ(next.status, "failed");
  EXPECT_EQ(next.summary(), "刷新异常");
  EXPECT_EQ(next.lastError, "已停止：收到终止信号（SIGTERM）");
  ASSERT_FALSE(next.steps.empty());
  EXPECT_EQ(next.steps.back().status, "failed");
}

}  // namespace
}  // namespace zorvane::shell
