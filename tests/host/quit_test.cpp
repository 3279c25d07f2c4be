// Closing the window ends the program promptly, whatever runs in the background: the update
// check is aborted and a running pipeline is stopped. Each test starts the helper program that
// builds the window as zorvane does, closes the window (or signals the program) in the middle of
// the work and waits for the process to end.

#include "integrations/tls_test_server.h"
#include "store/pipeline_stop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

#include <unistd.h>

namespace zorvane::host {
namespace {

// Whether `pid` names a live process (a zombie waiting to be reaped is not).
bool _running(int pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return false;
  const QByteArray line = stat.readAll();
  const qsizetype close = line.lastIndexOf(')');
  return close >= 0 && close + 2 < line.size() && line[close + 2] != 'Z';
}

using integrations::testing::ServerIdentity;
using integrations::testing::TlsTestServer;

class QuitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(project_.isValid());
    ASSERT_EQ(QProcess::execute(QStringLiteral("python3"),
                                {QStringLiteral(ZORVANE_SOURCE_DIR "/scripts/make_demo_project.py"),
                                 project_.path()}),
              0);
    // The disclaimer was accepted before, so no dialog stands in the way.
    QFile settings(project_.filePath(QStringLiteral("data-cache/app/user_accounts.json")));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    QByteArray text = settings.readAll();
    settings.close();
    text.replace("\"disclaimer_accepted_version\": \"\"",
                 "\"disclaimer_accepted_version\": \"2026-06-30-v1\"");
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
    settings.write(text);
    settings.close();
  }

  void TearDown() override {
    if (probe_.state() != QProcess::NotRunning) {
      probe_.kill();
      probe_.waitForFinished(5000);
    }
  }

  // Starts the helper and waits until its work runs.
  void startProbe(const QStringList& arguments) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KOVEX_BASE"), project_.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    probe_.setProcessEnvironment(environment);
    // As from a terminal, whatever this test program inherited (nohup ignores SIGHUP).
    probe_.setChildProcessModifier([] { ::signal(SIGHUP, SIG_DFL); });
    probe_.start(QStringLiteral(ZORVANE_QUIT_PROBE), arguments);
    ASSERT_TRUE(probe_.waitForStarted(10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return probe_.readAllStandardOutput().contains("started") ||
                                             probe_.state() == QProcess::NotRunning; },
                                30000));
    ASSERT_EQ(probe_.state(), QProcess::Running) << probe_.readAllStandardError().toStdString();
  }

  // Closes the window; true when the process ends. The work under way would never end by
  // itself within the generous ceiling (the probe's update check waits minutes for a server
  // that never answers; the pipeline runs forever), so an end proves it was stopped.
  bool closeAndWait() {
    probe_.write("close\n");
    return QTest::qWaitFor([&] { return probe_.state() == QProcess::NotRunning; }, 60000);
  }

  // A pipeline that runs until it is stopped, and records its pid and that of a program it
  // started in a session of its own, which its process group does not reach.
  void writeEndlessPipeline() {
    QFile script(project_.filePath(QStringLiteral("scripts/refresh_full_pipeline.py")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
    script.write(
        "import os, signal, subprocess, sys, time\n"
        "def stop(*_):\n"
        "    open('terminated.txt', 'w').write('SIGTERM')\n"
        "    sys.exit(143)\n"
        "signal.signal(signal.SIGTERM, stop)\n"
        "helper = subprocess.Popen(['sleep', '600'], start_new_session=True)\n"
        "open('helper.txt', 'w').write(str(helper.pid))\n"
        "open('pid.txt', 'w').write(str(os.getpid()))\n"
        "while True:\n"
        "    print('working', flush=True)\n"
        "    time.sleep(0.1)\n");
  }

  int readPid(const char* name) const {
    QFile file(project_.filePath(QString::fromLatin1(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toInt() : 0;
  }

  QTemporaryDir project_;
  QProcess probe_;
};

TEST_F(QuitTest, ClosingTheWindowDuringAnUpdateCheckEndsTheProgram) {
  // A server that accepts the connection and never answers.
  TlsTestServer silent(QList<ServerIdentity>{ServerIdentity{}});
  silent.setMode(TlsTestServer::Mode::noHandshake);
  ASSERT_TRUE(silent.start());
  startProbe({QStringLiteral("update"), QString::number(silent.serverPort()),
              QString::number(integrations::testing::refusedLoopbackPort())});
  ASSERT_TRUE(QTest::qWaitFor([&] { return silent.connections() > 0; }, 10000));

  EXPECT_TRUE(closeAndWait()) << "the program is still running after its window closed";
  EXPECT_EQ(probe_.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(probe_.exitCode(), 0);
}

// Closing the window, Ctrl+C in the terminal, `kill` and a terminal that goes away all end the
// program in order: the pipeline is asked to stop (not left to die on a broken pipe), the stop
// is noted, and nothing of the run is left, also not what left its process group.
TEST_F(QuitTest, ClosingTheWindowOrAQuitSignalDuringAFullRefreshStopsThePipeline) {
  struct Case {
    const char* name;
    int signal;  // 0: the window is closed
  };
  const Case cases[] = {
      {"window closed", 0}, {"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* leftover : {"pid.txt", "helper.txt", "terminated.txt",
                                 "data-cache/app/pipeline_stop.json"}) {
      QFile::remove(project_.filePath(QString::fromLatin1(leftover)));
    }
    writeEndlessPipeline();
    startProbe({QStringLiteral("refresh")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return readPid("pid.txt") > 0; }, 20000));
    const int pipeline = readPid("pid.txt");
    const int helper = readPid("helper.txt");

    if (c.signal == 0) {
      EXPECT_TRUE(closeAndWait()) << "the program is still running after its window closed";
    } else {
      ASSERT_EQ(::kill(static_cast<pid_t>(probe_.processId()), c.signal), 0);
      EXPECT_TRUE(QTest::qWaitFor([&] { return probe_.state() == QProcess::NotRunning; }, 60000))
          << "the program is still running after the signal";
    }
    // An orderly end, not death by the signal.
    EXPECT_EQ(probe_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(probe_.exitCode(), 0);
    EXPECT_TRUE(QFileInfo::exists(project_.filePath(QStringLiteral("terminated.txt"))));
    const auto stop = store::PipelineStop::read(project_.path().toStdString());
    ASSERT_TRUE(stop.has_value()) << "no stop note";
    EXPECT_EQ(stop->reason, "程序退出");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !_running(pipeline) && !_running(helper); }, 30000))
        << "pipeline " << _running(pipeline) << ", its helper " << _running(helper);
    for (const int pid : {pipeline, helper}) {
      if (pid > 0 && _running(pid)) ::kill(pid, SIGKILL);  // never leave one behind
    }
  }
}

}  // namespace
}  // namespace zorvane::host
