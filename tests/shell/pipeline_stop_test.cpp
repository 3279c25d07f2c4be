// A pipeline that ignores the request to stop: the program kills it when it quits, and the run
// its status file still calls "running" is shown as stopped on the next start.

#include "project_fixture.h"

#include "shell/dashboard_controller.h"
#include "snapshot/snapshot_loader.h"
#include "store/pipeline_stop.h"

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

// The pipeline writes "running" again when asked to stop, ignores the request and is killed: the
// status it wrote after the stop is still that stopped run, at the time limit or on quitting.
TEST(PipelineStopTest, AStatusRewrittenAfterTheStopIsStillTheStoppedRun) {
  struct Case {
    const char* name;
    bool quit;
    const char* error;
  };
  for (const Case& c : {Case{"time limit", false, "已停止：超过时间限制"},
                        Case{"quit", true, "已停止：程序退出"}}) {
    SCOPED_TRACE(c.name);
    ProjectFixture project;
    project.writeAcceptedSettings();
    project.writeRefreshScript(R"(import json, signal
def running(step):
    os.makedirs('reports/latest', exist_ok=True)
    with open('reports/latest/pipeline_status.json', 'w') as out:
        json.dump({'status': 'running', 'current_step': step,
                   'steps': [{'name': step, 'status': 'running'}]}, out)
def rewrite(*_):
    running('收尾')
    open('rewritten', 'w').close()
signal.signal(signal.SIGTERM, rewrite)
running('影子评分')
open('started', 'w').close()
while True:
    time.sleep(1))");
    DashboardController::Options options;
    options.root = project.rootText();
    options.refreshKillGrace = std::chrono::milliseconds(c.quit ? 1500 : 800);
    options.refreshTimeLimit = c.quit ? std::chrono::milliseconds(3600000) : std::chrono::milliseconds(1500);
    options.notifier = nullptr;
    auto controller = std::make_unique<DashboardController>(std::move(options));
    controller->start();
    ASSERT_TRUE(waitFor([&] { return !controller->loading(); }));
    controller->_runSystemRefresh();
    ASSERT_TRUE(waitFor([&] { return project.exists("/started"); }, 60000));
    if (c.quit) {
      controller->_stopForQuit();
    } else {
      // The run ends by the kill after the grace, and the window reads the project again.
      ASSERT_TRUE(waitFor([&] { return project.exists("/rewritten") && !controller->systemRefreshRunning(); }, 60000));
    }
    controller.reset();
    ASSERT_TRUE(project.exists("/rewritten"));

    const store::PipelineStatus next = snapshot::SnapshotLoader(project.rootText()).load()->pipeline;
    EXPECT_EQ(next.status, "failed");
    EXPECT_EQ(next.lastError, c.error);
    const auto note = store::PipelineStop::read(project.rootText());
    ASSERT_TRUE(note && note->endedAt);
    EXPECT_EQ(note->end, "signal 9");
  }
}

}  // namespace
}  // namespace zorvane::shell
