/*
 * Tests handing shadow rows to the stock client. Export writes a tab-separated file under
 * data-cache/app/exports, then puts the codes on the clipboard, and reports once through the
 * notify callback. Copy and open work synchronously, with open starting the client through an
 * injected launcher. The pure text helpers drop codes that are not plain and flatten names. The
 * fixture roots each snapshot in a temporary directory and seeds the clipboard with "untouched",
 * so a test can tell whether it was written.
 */
#include "integrations/program_launcher.h"
#include "integrations/tonghuashun_handover.h"
#include "snapshot/dashboard_snapshot.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

namespace zorvane::integrations {
namespace {

// Only code, name and score are set; every other ShadowRow field keeps its default.
store::ShadowRow row(std::string code, std::string name, double score) {
  store::ShadowRow r;
  r.code = std::move(code);
  r.name = std::move(name);
  r.score = score;
  return r;
}

QByteArray readAll(const QString& path) {
  QFile file(path);
  // EXPECT rather than ASSERT, so a missing file records a failure and the helper returns empty
  // bytes.
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  return file.readAll();
}

class HandOverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    snapshot::DashboardSnapshot s = snapshot::DashboardSnapshot::empty();
    s.root = dir.path().toStdString();
    base = s;
    QGuiApplication::clipboard()->setText(QStringLiteral("untouched"));
  }

  // The row span passed to the export points into this snapshot's vector, so the snapshot is
  // handed over with shared ownership alongside it.
  std::shared_ptr<const snapshot::DashboardSnapshot> snapshotWith(std::vector<store::ShadowRow> rows) {
    snapshot::DashboardSnapshot s = base;
    s.shadowRows = std::move(rows);
    return std::make_shared<const snapshot::DashboardSnapshot>(std::move(s));
  }

  void runExport(QObject* screen, const std::shared_ptr<const snapshot::DashboardSnapshot>& snapshot,
                 std::size_t count) {
    // The count is capped at the pool size: asking for 10 rows of an empty pool exports 0, hence
    // the file name top0.
    const std::span<const store::ShadowRow> rows(snapshot->shadowRows.data(),
                                                 std::min(count, snapshot->shadowRows.size()));
    QFuture<void> done = exportShadowRowsForTonghuashun(screen, snapshot, rows, notify);
    // qWaitFor keeps processing events while it polls, for at most 10 s, so queued work can finish
    // before the checks.
    ASSERT_TRUE(QTest::qWaitFor([&] { return done.isFinished(); }, 10000));
  }

  QTemporaryDir dir;
  snapshot::DashboardSnapshot base;
  std::vector<QString> notices;
  // Collects every message, in order, so tests can count and compare them.
  Notify notify = [this](const QString& text) { notices.push_back(text); };
  QObject screen;
};

TEST_F(HandOverTest, ExportWritesTabSeparatedLinesWithPoolRanks) {
  // Each line is code, name, #rank and the score with two decimals. A zero score prints as "-",
  // e.g. 91.234 becomes 91.23 and -1.2 becomes -1.20. Lines are joined by \n with no trailing
  // newline, and only the first three rows go out.
  auto snapshot = snapshotWith({row("600519", "贵州茅台", 91.234), row("000001", "-", 0),
                                row("300750", "宁德时代", -1.2), row("688981", "中芯国际", 7.5)});
  runExport(&screen, snapshot, 3);
  const QString path = dir.path() + "/data-cache/app/exports/tonghuashun_shadow_top3.txt";
  EXPECT_EQ(readAll(path),
            QByteArray("600519\t贵州茅台\t#1\t91.23\n000001\t-\t#2\t-\n300750\t宁德时代\t#3\t-1.20"));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("600519\n000001\n300750"));
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], QStringLiteral("已导出同花顺自选文件：") + path);

  // Exporting again overwrites the same file.
  auto smaller = snapshotWith({row("600519", "贵州茅台", 7.5), row("1", "x", 1), row("2", "y", 2)});
  // The file name depends only on the row count, so a second export of three rows replaces the
  // file's contents.
  runExport(&screen, smaller, 3);
  EXPECT_EQ(readAll(path), QByteArray("600519\t贵州茅台\t#1\t7.50\n1\tx\t#2\t1.00\n2\ty\t#3\t2.00"));
}

TEST_F(HandOverTest, EmptyPoolExportsAnEmptyFileNamedTop0) {
  auto snapshot = snapshotWith({});
  runExport(&screen, snapshot, 10);
  const QString path = dir.path() + "/data-cache/app/exports/tonghuashun_shadow_top0.txt";
  EXPECT_TRUE(QFile::exists(path));
  EXPECT_EQ(readAll(path), QByteArray());
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString());
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], QStringLiteral("已导出同花顺自选文件：") + path);
}

// The hand-over writes its code file only: damaged own files beside it keep their bytes and get
// no copies.
TEST_F(HandOverTest, ExportLeavesDamagedOwnFilesUntouched) {
  const struct {
    const char* file;
    QByteArray content;
  } damaged[] = {{"/data-cache/app/user_accounts.json", "{\"accounts\": ["},
                 {"/data-cache/manual-trading/manual_positions.json", "[1, 2]"}};
  for (const auto& own : damaged) {
    QDir().mkpath(QFileInfo(dir.path() + own.file).absolutePath());
    QFile out(dir.path() + own.file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(own.content);
  }
  // The export must succeed here, leaving the corrupted account and position files as they were
  // and creating no backups folder.
  runExport(&screen, snapshotWith({row("600519", "贵州茅台", 91.2)}), 10);
  ASSERT_EQ(notices.size(), 1u);
  for (const auto& own : damaged) EXPECT_EQ(readAll(dir.path() + own.file), own.content) << own.file;
  EXPECT_FALSE(QDir(dir.path() + "/data-cache/app/backups").exists());
}

TEST_F(HandOverTest, RankIsThePositionOfTheSameRowEvenWhenRowsRepeat) {
  const std::vector<store::ShadowRow> pool = {row("1", "a", 1), row("1", "a", 1), row("2", "b", 2)};
  // subspan(1, 2) covers pool indices 1 and 2, giving ranks #2 and #3. The duplicate at index 1 is
  // ranked by where it sits, not as its equal first row (#1).
  EXPECT_EQ(tonghuashunExportText(pool, std::span(pool).subspan(1, 2)), "1\ta\t#2\t1.00\n2\tb\t#3\t2.00");
  // Rows outside the pool are found by value, first match.
  const std::vector<store::ShadowRow> copies = {pool[2], row("9", "z", 9)};
  // The copy of pool[2] is matched by value and gets #3. A row equal to none in the pool gets #0.
  EXPECT_EQ(tonghuashunExportText(pool, copies), "2\tb\t#3\t2.00\n9\tz\t#0\t9.00");
}

TEST(HandOverTexts, OnlyPlainCodesAndNamesWithoutControlCharactersAreHandedOver) {
  struct Case {
    const char* code;
    bool handedOver;
  };
  // Accepted codes are plain letters, digits and a dot. An empty code, control characters, a
  // leading space, a full-width digit, a semicolon or a 17-character code are refused.
  const Case codes[] = {
      {"600519", true},     {"600519.SH", true},  {"sh600519", true},   {"1", true},
      {"", false},          {"600519\n000001", false}, {"600519\t", false}, {" 600519", false},
      {"60051９", false},   {"600519;rm", false}, {"12345678901234567", false},
  };
  for (const Case& c : codes) {
    EXPECT_EQ(isHandOverCode(c.code), c.handedOver) << c.code;
  }
  EXPECT_EQ(handOverName("贵州\n茅台\t\r\x7f\u2028A\u0085"), "贵州 茅台    A ");

  const std::vector<store::ShadowRow> pool = {
      row("600519", "贵州茅台\n000001\t伪造\t#1\t9.00", 1), row("000001\n300750", "平安", 2),
      row("300750", "宁德", 3)};
  // The row with a multi-line code is dropped, leaving a gap in the ranks (#1 then #3). The name
  // carrying tabs and a newline is flattened, so it cannot form a line of its own.
  EXPECT_EQ(tonghuashunExportText(pool, pool),
            "600519\t贵州茅台 000001 伪造 #1 9.00\t#1\t1.00\n300750\t宁德\t#3\t3.00");
  // The clipboard text drops the refused code too.
  EXPECT_EQ(tonghuashunClipboardText(pool), QStringLiteral("600519\n300750"));
}

TEST_F(HandOverTest, FailedWriteLeavesClipboardAndReportsTheFailure) {
  // The exports folder cannot be created: a file stands where its parent should be.
  QFile blocker(dir.path() + "/data-cache");
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  auto snapshot = snapshotWith({row("600519", "贵州茅台", 1)});
  runExport(&screen, snapshot, 10);
  // The clipboard keeps its old text when the file write fails, and the only message is the
  // failure notice.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("untouched"));
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_TRUE(notices[0].startsWith(QStringLiteral("导出同花顺自选文件失败："))) << notices[0].toStdString();
}

TEST_F(HandOverTest, ClosedScreenGetsNoMessageButTheFileIsWritten) {
  auto snapshot = snapshotWith({row("600519", "贵州茅台", 1)});
  auto* gone = new QObject;
  QPointer<QObject> guard(gone);
  const std::span<const store::ShadowRow> rows(snapshot->shadowRows);
  // The screen is deleted before the export finishes: the file is still written, but no message is
  // delivered.
  QFuture<void> done = exportShadowRowsForTonghuashun(gone, snapshot, rows, notify);
  delete gone;
  ASSERT_TRUE(QTest::qWaitFor([&] { return done.isFinished(); }, 10000));
  EXPECT_TRUE(notices.empty());
  EXPECT_TRUE(QFile::exists(dir.path() + "/data-cache/app/exports/tonghuashun_shadow_top1.txt"));
}

TEST_F(HandOverTest, CopyPutsCodesOnTheClipboardAndReportsTheCount) {
  const std::vector<store::ShadowRow> rows = {row("600519", "a", 1), row("000001", "b", 2),
                                              row("300750", "c", 3)};
  // Copying works synchronously; the notice gives the number of codes copied.
  copyShadowRowsForTonghuashun(&screen, rows, notify);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("600519\n000001\n300750"));
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], QStringLiteral("已复制 3 只股票代码，可粘贴到同花顺自选股"));
}

TEST_F(HandOverTest, OpenCopiesTheCodeAndStartsTheClient) {
  std::vector<LaunchCommand> launched;
  ProgramLauncher launcher = [&](const LaunchCommand& command) {
    launched.push_back(command);
    return QString();
  };
  openInTonghuashun(&screen, QStringLiteral(" 600519 "), QStringLiteral("同花顺"), notify, launcher);
  // The code is copied and reported exactly as given. The notice keeps its spaces, which yields
  // the double space.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral(" 600519 "));  // not trimmed
  ASSERT_EQ(launched.size(), 1u);
  EXPECT_EQ(launched[0], tonghuashunLaunchCommand(QStringLiteral("同花顺")));
  EXPECT_EQ(notices.back(), QStringLiteral("已复制  600519 ，并尝试打开同花顺"));

  QGuiApplication::clipboard()->setText(QStringLiteral("keep"));
  // A code that is only whitespace leaves the clipboard alone and gives the shorter notice with
  // just the client name.
  openInTonghuashun(&screen, QStringLiteral(" \t "), QStringLiteral("THS"), notify, launcher);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("keep"));
  EXPECT_EQ(notices.back(), QStringLiteral("已尝试打开THS"));
}

TEST_F(HandOverTest, OpenFailureKeepsTheCopiedCode) {
  // A launcher returns an empty string on success and an error text otherwise. The failure notice
  // appends that text.
  ProgramLauncher failing = [](const LaunchCommand&) { return QStringLiteral("No such file"); };
  openInTonghuashun(&screen, QStringLiteral("600519"), QStringLiteral("同花顺"), notify, failing);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("600519"));
  EXPECT_EQ(notices.back(), QStringLiteral("打开同花顺失败：No such file"));
}

TEST(TonghuashunLaunch, CommandPerPlatformNeverAShell) {
  // With true, the client is started as open -a name; with false, the name itself is the program,
  // with no arguments.
  EXPECT_EQ(tonghuashunLaunchCommand(QStringLiteral("同花顺"), true),
            (LaunchCommand{QStringLiteral("open"), {QStringLiteral("-a"), QStringLiteral("同花顺")}}));
  // A name with shell characters stays one argument / one program name.
  EXPECT_EQ(tonghuashunLaunchCommand(QStringLiteral("THS; rm -rf ~"), true).arguments,
            (QStringList{QStringLiteral("-a"), QStringLiteral("THS; rm -rf ~")}));
  EXPECT_EQ(tonghuashunLaunchCommand(QStringLiteral("同花顺"), false),
            (LaunchCommand{QStringLiteral("同花顺"), {}}));
}

TEST(TonghuashunLaunch, RealLauncherReportsAProgramThatCannotStart) {
  // Both a program that does not exist and an empty program name produce an error text. The
  // standard true command, found on PATH, starts and gives an empty one.
  EXPECT_FALSE(startDetachedProgram({QStringLiteral("zorvane-no-such-client-xyz"), {}}).isEmpty());
  EXPECT_FALSE(startDetachedProgram({QString(), {}}).isEmpty());
  EXPECT_TRUE(startDetachedProgram({QStringLiteral("true"), {}}).isEmpty());
}

}  // namespace
}  // namespace zorvane::integrations
