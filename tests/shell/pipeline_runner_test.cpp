// The pipeline child on its own, without a window or a project load: what the runner promises
// about the order of the stop note, its signals and the signals it sends the child.

#include "project_fixture.h"

#include "shell/pipeline_runner.h"
#include "store/pipeline_stop.h"

#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <csignal>

namespace zorvane::shell {
namespace {

using testing::ProjectFixture;
using testing::waitFor;

// Whether `pid` names a live process (a zombie waiting to be reaped is not).
bool _alive(int pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return false;
  const QByteArray line = stat.readAll();
  const qsizetype close = line.lastIndexOf(')');
  return close >= 0 && close + 2 < line.size() && line[close + 2] != 'Z';
}

class PipelineRunnerTest : public ::testing::Test {
 protected:
  PipelineRunner::Options options() const {
    return {.root = project_.rootText(),
            .program = QStringLiteral("python3"),
            .arguments = {QStringLiteral("scripts/refresh_full_pipeline.py")},
            .timeLimit = std::chrono::hours(1),
            .killGrace = std::chrono::seconds(5)};
  }

  // The script records, when it gets SIGTERM, whether the program's stop note was already
  // there, and stops.
  void writeScriptThatReportsTheNoteOnSigterm() const {
    project_.writeRefreshScript(
        "import signal\n"
        "def stop(*_):\n"
        "    open('note_seen.txt', 'w').write(str(int(os.path.exists("
        "'data-cache/app/pipeline_stop.json'))))\n"
        "    sys.exit(143)\n"
        "signal.signal(signal.SIGTERM, stop)\n"
        "open('pid.txt', 'w').write(str(os.getpid()))\n"
        "while True:\n    print('working', flush=True)\n    time.sleep(0.1)");
  }

  ProjectFixture project_;
};

TEST_F(PipelineRunnerTest, QuitNotesTheStopAndTellsTheOwnerBeforeTheChildIsSignalled) {
  writeScriptThatReportsTheNoteOnSigterm();
  PipelineRunner runner(options());
  runner.start();
  ASSERT_TRUE(waitFor([&] { return !project_.read("/pid.txt").isEmpty(); }, 30000));
  const int pid = project_.read("/pid.txt").toInt();

  bool noted = false;
  bool aliveWhenTold = false;
  QString status;
  QObject::connect(&runner, &PipelineRunner::stoppingForQuit, [&](const QString& text) {
    const auto stop = store::PipelineStop::read(project_.rootText());
    noted = stop && stop->reason == "程序退出";
    aliveWhenTold = _alive(pid);
    status = text;
  });
  QSignalSpy finished(&runner, &PipelineRunner::finished);
  runner.stopForQuit();

  EXPECT_TRUE(noted);
  EXPECT_TRUE(aliveWhenTold);
  EXPECT_EQ(status, QStringLiteral("程序退出，已停止系统刷新"));
  EXPECT_EQ(project_.read("/note_seen.txt"), "1");
  EXPECT_FALSE(_alive(pid));
  // The owner has been told already; no run outcome follows.
  EXPECT_EQ(finished.count(), 0);
  ::kill(pid, SIGKILL);
}

TEST_F(PipelineRunnerTest, TheTimeLimitNotesTheStopBeforeTheChildIsAskedToStop) {
  writeScriptThatReportsTheNoteOnSigterm();
  PipelineRunner::Options limited = options();
  // Long enough for a busy machine to start Python and set up the SIGTERM handler.
  limited.timeLimit = std::chrono::seconds(4);
  PipelineRunner runner(std::move(limited));
  QSignalSpy finished(&runner, &PipelineRunner::finished);
  runner.start();
  ASSERT_TRUE(waitFor([&] { return finished.count() == 1; }, 60000));
  EXPECT_EQ(finished.at(0).at(0).toString(), QStringLiteral("系统刷新失败：working"));
  EXPECT_EQ(project_.read("/note_seen.txt"), "1");
  const auto stop = store::PipelineStop::read(project_.rootText());
  ASSERT_TRUE(stop.has_value());
  EXPECT_EQ(stop->reason, "超过时间限制");
}

TEST_F(PipelineRunnerTest, OnlyTheTailOfALongOutputIsKeptAndItsLastLineReported) {
  // Far more than the kept tail, in many pieces, on both streams; the last line comes last.
  project_.writeRefreshScript(
      "for i in range(20000):\n"
      "    print('line %d' % i, flush=(i % 500 == 0))\n"
      "    if i % 1000 == 0: sys.stderr.write('progress %d\\n' % i)\n"
      "print('最后一步失败', flush=True)\n"
      "sys.exit(1)");
  PipelineRunner runner(options());
  QSignalSpy finished(&runner, &PipelineRunner::finished);
  runner.start();
  ASSERT_TRUE(waitFor([&] { return finished.count() == 1; }, 60000));
  EXPECT_EQ(finished.at(0).at(0).toString(), QStringLiteral("系统刷新失败：最后一步失败"));
}

}  // namespace
}  // namespace zorvane::shell
