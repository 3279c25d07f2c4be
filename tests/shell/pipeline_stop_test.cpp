// A pipeline that ignores the request to stop: the program kills it when it quits, and the run
// its status file still calls "running" is shown as stopped on the next start.

#include "project_fixture.h"

#include "shell/dashboard_controller.h"
#include "snapshot/snapshot_loader.h"

#include <gtest/gtest.h>

#include <memory>

namespace zorvane::shell {
namespace {

using testing::ProjectFixture;
using testing::waitFor;

TEST(PipelineStopTest, AKilledRunIsNotShownAsRunningOnTheNextStart) {
  ProjectFixture project;
  project.writeAcceptedSettings();
  project.writeRefreshScript(R"(import json, signal
signal.signal(signal.SIGTERM, signal.SIG_IGN)
os.makedirs('reports/latest', exist_ok=True)
with open('reports/latest/pipeline_status.json', 'w') as out:
    json.dump({'status': 'running', 'current_step': '影子评分',
               'steps': [{'name': '影子评分', 'status': 'running'}]}, out)
open('started', 'w').close()
time.sleep(600))");
  DashboardController::Options options;
  options.root = project.rootText();
  options.refreshKillGrace = std::chrono::milliseconds(300);
  options.notifier = nullptr;
  auto controller = std::make_unique<DashboardController>(std::move(options));
  controller->start();
  ASSERT_TRUE(waitFor([&] { return !controller->loading(); }));
  controller->_runSystemRefresh();
  ASSERT_TRUE(waitFor([&] { return project.exists("/started"); }, 60000));
  controller->_stopForQuit();
  controller.reset();

  const store::PipelineStatus next = snapshot::SnapshotLoader(project.rootText()).load()->pipeline;
  EXPECT_EQ(next.status, "failed");
  EXPECT_EQ(next.summary(), "刷新异常");
  EXPECT_EQ(next.lastError, "已停止：程序退出");
  ASSERT_EQ(next.steps.size(), 1u);
  EXPECT_EQ(next.steps[0].status, "failed");

  // The pipeline's next run is believed again.
  project.write("/reports/latest/pipeline_status.json", R"({"status": "running", "current_step": "行情同步"})");
  EXPECT_EQ(snapshot::SnapshotLoader(project.rootText()).load()->pipeline.summary(), "运行中 行情同步");
}

}  // namespace
}  // namespace zorvane::shell
