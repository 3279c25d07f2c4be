// Closing the window ends the program promptly, whatever runs in the background: the update
// check is aborted and a running pipeline is stopped. Each test starts the helper program that
// builds the window as zorvane does, closes the window in the middle of the work and waits for
// the process to end.

#include "integrations/tls_test_server.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

namespace zorvane::host {
namespace {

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

TEST_F(QuitTest, ClosingTheWindowDuringAFullRefreshStopsThePipeline) {
  QFile script(project_.filePath(QStringLiteral("scripts/refresh_full_pipeline.py")));
  ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
  script.write(
      "import os, signal, sys, time\n"
      "def stop(*_):\n"
      "    open('terminated.txt', 'w').write('SIGTERM')\n"
      "    sys.exit(143)\n"
      "signal.signal(signal.SIGTERM, stop)\n"
      "open('pid.txt', 'w').write(str(os.getpid()))\n"
      "while True:\n"
      "    print('working', flush=True)\n"
      "    time.sleep(0.1)\n");
  script.close();
  startProbe({QStringLiteral("refresh")});
  const QString pidFile = project_.filePath(QStringLiteral("pid.txt"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(pidFile).size() > 0; }, 20000));

  EXPECT_TRUE(closeAndWait()) << "the program is still running after its window closed";
  // The pipeline was asked to stop (SIGTERM), not left to die on a broken pipe.
  const QString terminated = project_.filePath(QStringLiteral("terminated.txt"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(terminated); }, 30000));

  QFile pid(pidFile);
  if (pid.open(QIODevice::ReadOnly)) {
    const int child = pid.readAll().trimmed().toInt();
    if (child > 0) {
      ::kill(child, SIGKILL);  // never leave it behind, whatever happened
    }
  }
}

}  // namespace
}  // namespace zorvane::host
