// The pipeline child on its own, without a window or a project load: what the runner promises
// about the order of the stop note, its signals and the signals it sends the child.

#include "project_fixture.h"

#include "integrations/child_subreaper.h"
#include "integrations/program_launcher.h"
#include "shell/pipeline_runner.h"
#include "store/pipeline_stop.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <vector>

#include <unistd.h>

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

// The parent named in /proc/PID/stat; 0 when the process is gone.
int _parentOf(int pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return 0;
  const QByteArray line = stat.readAll();
  const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
  return fields.size() > 1 ? fields[1].toInt() : 0;
}

// Whether `pid` has ended and no end of it waits here to be collected: gone from /proc, or a
// zombie of some other process (init collects those).
bool _endedAndCollected(int pid) {
  return !_alive(pid) && _parentOf(pid) != ::getpid();
}

// The process running `program` (by name, wherever it lies) with exactly `arguments`; 0 when
// there is none.
int _findProcess(const QByteArray& program, const QList<QByteArray>& arguments) {
  for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    bool numeric = false;
    const int pid = entry.toInt(&numeric);
    QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(entry));
    if (!numeric || !commandLine.open(QIODevice::ReadOnly)) continue;
    QList<QByteArray> words = commandLine.readAll().split('\0');
    words.removeLast();  // after the last NUL
    if (!words.isEmpty() && words.takeFirst().split('/').last() == program && words == arguments) {
      return pid;
    }
  }
  return 0;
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

// A pipeline that leaves programs behind where its process group does not reach them: one in a
// session of its own that ignores SIGTERM, one in a process group of its own, and a
// double-forked daemon whose parent has ended. However the run ends, none of them outlives it,
// and each end is collected; programs that are not the run's (a child of this program, a
// program started for the user) are left alone.
TEST_F(PipelineRunnerTest, NothingTheRunStartedOutlivesItHoweverItEnds) {
  struct Case {
    const char* name;
    const char* ending;
    std::chrono::milliseconds timeLimit;
    const char* status;
  };
  const Case cases[] = {
      {"done", "sys.exit(0)", std::chrono::hours(1), "系统刷新完成："},
      {"failed", "print('第三步失败', flush=True)\nsys.exit(3)", std::chrono::hours(1),
       "系统刷新失败：第三步失败"},
      {"stopped at the time limit", "time.sleep(600)", std::chrono::seconds(4),
       "系统刷新失败：started"},
  };
  // As the window does at its start (a run does it too, but the program below comes first).
  ASSERT_TRUE(integrations::ChildSubreaper::enable());
  // Started before every run: our own child, and a program started for the user, found by its
  // (unique) command line.
  QProcess ownChild;
  ownChild.start(QStringLiteral("sleep"), {QStringLiteral("600")});
  ASSERT_TRUE(ownChild.waitForStarted());
  const QByteArray userSeconds = QByteArray::number(600 + ::getpid() % 1000) + ".5";
  ASSERT_TRUE(integrations::startDetachedProgram(
                  {QStringLiteral("sleep"), {QString::fromLatin1(userSeconds)}})
                  .isEmpty());
  int userProgram = 0;
  ASSERT_TRUE(waitFor([&] { return (userProgram = _findProcess("sleep", {userSeconds})) != 0; }));
  EXPECT_NE(_parentOf(userProgram), ::getpid()) << "a program started for the user became ours";

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    project_.writeRefreshScript(
        QByteArray("import subprocess\n"
                   "def remember(name, pid):\n"
                   "    open(name + '.pid', 'w').write(str(pid))\n"
                   "remember('session', subprocess.Popen([sys.executable, '-c', 'import signal, time; "
                   "signal.signal(signal.SIGTERM, signal.SIG_IGN); time.sleep(600)'], "
                   "start_new_session=True).pid)\n"
                   "remember('group', subprocess.Popen(['sleep', '600'], process_group=0).pid)\n"
                   "r, w = os.pipe()\n"
                   "child = os.fork()\n"
                   "if child == 0:\n"
                   "    os.setsid()\n"
                   "    daemon = os.fork()\n"
                   "    if daemon == 0:\n"
                   "        os.execvp('sleep', ['sleep', '600'])\n"
                   "    os.write(w, str(daemon).encode())\n"
                   "    os._exit(0)\n"
                   "os.waitpid(child, 0)\n"
                   "remember('daemon', int(os.read(r, 32)))\n"
                   "print('started', flush=True)\n") +
        c.ending);
    PipelineRunner::Options options = this->options();
    options.timeLimit = c.timeLimit;
    options.killGrace = std::chrono::milliseconds(500);
    PipelineRunner runner(std::move(options));
    QSignalSpy finished(&runner, &PipelineRunner::finished);
    runner.start();
    ASSERT_TRUE(waitFor([&] { return finished.count() == 1; }, 60000));
    EXPECT_TRUE(finished.at(0).at(0).toString().startsWith(QString::fromUtf8(c.status)))
        << finished.at(0).at(0).toString().toStdString();

    std::vector<int> leftovers;
    for (const char* name : {"/session.pid", "/group.pid", "/daemon.pid"}) {
      leftovers.push_back(project_.read(name).toInt());
      EXPECT_GT(leftovers.back(), 0) << name;
    }
    EXPECT_TRUE(waitFor(
        [&] {
          return std::all_of(leftovers.begin(), leftovers.end(),
                             [](int pid) { return pid <= 0 || _endedAndCollected(pid); });
        },
        30000))
        << "still there: " << _alive(leftovers[0]) << _alive(leftovers[1]) << _alive(leftovers[2]);
    for (const int pid : leftovers) {
      if (pid > 0 && _alive(pid)) ::kill(pid, SIGKILL);  // never leave one behind
    }
    EXPECT_EQ(ownChild.state(), QProcess::Running);
    EXPECT_TRUE(_alive(userProgram));
  }
  ::kill(userProgram, SIGKILL);
  ownChild.kill();
  ownChild.waitForFinished();
}

}  // namespace
}  // namespace zorvane::shell
