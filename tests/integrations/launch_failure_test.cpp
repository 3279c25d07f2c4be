// Starting outside programs by name, and the short Chinese texts for launch and network failures.

#include "integrations/failure_text.h"
#include "integrations/program_launcher.h"
#include "integrations/program_search.h"
#include "integrations/tonghuashun_handover.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>

namespace zorvane::integrations {
namespace {

// Joins a function name and the strerror text for an errno code as "function: text", the system
// message each case hands to the mapping.
QString _systemText(const char* function, int code) {
  return QString::fromLatin1(function) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(code));
}

// A missing program and a denied execution each get their own text with the program name. Any
// other start failure and a crash fall back to the general text, whatever the system message says.
TEST(FailureTexts, CommonLaunchFailuresReadInChinese) {
  struct Case {
    QProcess::ProcessError error;
    QString system;
    const char* expected;
  };
  const Case cases[] = {
      {QProcess::FailedToStart, _systemText("execvp", ENOENT), "找不到程序 python3"},
      {QProcess::FailedToStart, _systemText("execve", EACCES), "没有执行权限 python3"},
      {QProcess::FailedToStart, _systemText("fork", ENOMEM), "无法启动 python3"},
      {QProcess::Crashed, QStringLiteral("Process crashed"), "无法启动 python3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.system.toStdString());
    const FailureText failure = processFailureText(QStringLiteral("python3"), c.error, c.system);
    EXPECT_EQ(failure.text, QString::fromUtf8(c.expected));
    EXPECT_EQ(failure.detail, c.system);  // the system's text stays for the tooltip
  }
}

// Each network error maps to its own text followed by the host, and ProtocolFailure gets the
// general text. The system message passes through unchanged as detail.
TEST(FailureTexts, CommonNetworkFailuresReadInChinese) {
  const QString host = QStringLiteral("update.example");
  const std::pair<QNetworkReply::NetworkError, const char*> cases[] = {
      {QNetworkReply::HostNotFoundError, "找不到服务器 update.example"},
      {QNetworkReply::ConnectionRefusedError, "服务器拒绝连接 update.example"},
      {QNetworkReply::TimeoutError, "连接服务器超时 update.example"},
      {QNetworkReply::SslHandshakeFailedError, "服务器证书无效 update.example"},
      {QNetworkReply::ProtocolFailure, "网络请求失败 update.example"},
  };
  for (const auto& [error, expected] : cases) {
    const FailureText failure = networkFailureText(error, host, QStringLiteral("Host update.example not found"));
    EXPECT_EQ(failure.text, QString::fromUtf8(expected)) << expected;
    EXPECT_EQ(failure.detail, QStringLiteral("Host update.example not found"));
  }
  // The socket-level SSL handshake error reads the same as the network-reply one.
  EXPECT_EQ(socketFailureText(QAbstractSocket::SslHandshakeFailedError, host, {}).text,
            QStringLiteral("服务器证书无效 update.example"));
}

// Each test gets a temporary folder holding zorvane-mark, a shell script that creates the file
// named by its first argument. The folder is put in front of PATH, and TearDown puts the old PATH
// back.
class ProgramByName : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(bin_.isValid());
    // A program that leaves a mark when it runs.
    script_ = bin_.filePath(QStringLiteral("zorvane-mark"));
    QFile file(script_);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\ntouch \"$1\"\n");
    file.close();
    // Owner execute permission is set so the script can be found and started as a program.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    path_ = qgetenv("PATH");
    qputenv("PATH", bin_.path().toLocal8Bit() + ":" + path_);
  }
  void TearDown() override { qputenv("PATH", path_); }

  QString mark() const { return bin_.filePath(QStringLiteral("ran")); }

  QTemporaryDir bin_;
  QString script_;
  QByteArray path_;
};

TEST_F(ProgramByName, ABareNameIsLookedUpOnThePath) {
  // An empty FailureText means the launch went ahead. The program runs detached, so its mark is
  // awaited rather than checked at once.
  EXPECT_TRUE(startDetachedProgram({QStringLiteral("zorvane-mark"), {mark()}}).isEmpty());
  EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(mark()); }, 10000));
}

TEST_F(ProgramByName, ANameWithAPathIsRefused) {
  // An absolute path, a ./ path and a relative path with a folder are all refused with the same
  // text, naming what was given.
  for (const QString& name : {script_, QStringLiteral("./zorvane-mark"), QStringLiteral("bin/zorvane-mark")}) {
    const FailureText failure = startDetachedProgram({name, {mark()}});
    EXPECT_EQ(failure.text, QStringLiteral("只能填写程序名，不能包含路径（“/”）：") + name);
  }
  // The program on the path under the same name still starts by its bare name.
  EXPECT_TRUE(startDetachedProgram({QStringLiteral("true"), {}}).isEmpty());
  // None of the refused names ran the script.
  EXPECT_FALSE(QFileInfo::exists(mark()));
}

TEST_F(ProgramByName, RelativePathEntriesAreNotSearched) {
  // The program sits in the current folder, which PATH names only relatively.
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(bin_.path()));
  // Each of these PATH values names the current folder only relatively, through a dot, an empty
  // entry or ./. The second entry does not exist, so nothing may be found.
  for (const char* entries : {".", "", "::", "./"}) {
    SCOPED_TRACE(entries);
    qputenv("PATH", QByteArray(entries) + ":/nonexistent-zorvane-bin");
    EXPECT_TRUE(findProgramOnPath(QStringLiteral("zorvane-mark")).isEmpty());
    EXPECT_EQ(startDetachedProgram({QStringLiteral("zorvane-mark"), {mark()}}).text,
              QStringLiteral("找不到程序 zorvane-mark"));
  }
  // Its own folder named absolutely finds it.
  qputenv("PATH", ".:" + bin_.path().toLocal8Bit());
  // With the folder also given absolutely after a dot entry, the dot is skipped and the absolute
  // entry finds the script.
  EXPECT_EQ(findProgramOnPath(QStringLiteral("zorvane-mark")), script_);
  // The working folder is put back before the final checks, since other tests run in the same
  // process.
  ASSERT_TRUE(QDir::setCurrent(previous));
  EXPECT_FALSE(QFileInfo::exists(mark()));
  // Relative and empty entries are dropped, and the absolute ones are kept in order.
  EXPECT_EQ(absoluteSearchPath(QStringLiteral("/usr/bin:bin:.::/bin")),
            (QStringList{QStringLiteral("/usr/bin"), QStringLiteral("/bin")}));
}

TEST_F(ProgramByName, AMissingProgramSaysSoInChinese) {
  const FailureText failure = startDetachedProgram({QStringLiteral("zorvane-no-such-client-xyz"), {}});
  EXPECT_EQ(failure.text, QStringLiteral("找不到程序 zorvane-no-such-client-xyz"));
  // The system's own text is still kept as detail.
  EXPECT_FALSE(failure.detail.isEmpty());
}

TEST(OpenInTonghuashunFailure, TheNoticeCarriesTheSystemTextAsDetail) {
  QObject screen;
  QString shown;
  QString detail;
  // Records what openInTonghuashun reports, so both parts of the notice can be checked.
  Notify notify = [&](const QString& text, const QString& systemText) {
    shown = text;
    detail = systemText;
  };
  // This launcher always fails, so the notice path runs without starting any program.
  ProgramLauncher failing = [](const LaunchCommand&) {
    return FailureText(QStringLiteral("找不到程序 同花顺"), QStringLiteral("同花顺: not found in PATH"));
  };
  openInTonghuashun(&screen, QString(), QStringLiteral("同花顺"), notify, failing);
  // The failure text is shown after a fixed prefix, while the launcher's detail reaches notify
  // unchanged.
  EXPECT_EQ(shown, QStringLiteral("打开同花顺失败：找不到程序 同花顺"));
  EXPECT_EQ(detail, QStringLiteral("同花顺: not found in PATH"));
}

}  // namespace
}  // namespace zorvane::integrations
