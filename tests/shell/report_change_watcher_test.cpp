// The watches on the pipeline's output and the coalescing of the re-reads they cause, on a real
// project folder.

#include "project_fixture.h"

#include "shell/live_reload.h"
#include "shell/report_change_watcher.h"

#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <vector>

namespace zorvane::shell {
namespace {

using testing::ProjectFixture;
using testing::waitFor;

const QString kShadow = "/reports/latest/market_scan_shadow.json";
const QString kStatus = "/reports/latest/pipeline_status.json";
const QString kHistory = "/data-cache/market-scan-shadow/recommendations.jsonl";

// Writes into the existing file (same inode), as a pipeline that rewrites in place does.
void _writeInPlace(const ProjectFixture& project, const QString& relative, const QByteArray& content) {
  QFile out(project.path(relative));
  ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
  out.write(content);
}

void _appendInPlace(const ProjectFixture& project, const QString& relative, const QByteArray& content) {
  QFile out(project.path(relative));
  ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Append));
  out.write(content);
}

// Writes a temporary file and moves it over the old one (a new inode), as atomic writers do.
void _replace(const ProjectFixture& project, const QString& relative, const QByteArray& content) {
  project.write(relative + ".tmp", content);
  std::filesystem::rename(project.path(relative + ".tmp").toStdString(), project.path(relative).toStdString());
}

// Lets pending file-system events arrive, then forgets what was signalled so far.
void _settle(QSignalSpy& spy) {
  QTest::qWait(300);
  spy.clear();
}

TEST(ReportChangeWatcher, ReplacedFileIsWatchedAgainUnderItsNewIdentity) {
  ProjectFixture project;
  ReportChangeWatcher watcher(project.rootText());
  QSignalSpy spy(&watcher, &ReportChangeWatcher::changed);
  EXPECT_TRUE(watcher.watchedPaths().contains(QDir::cleanPath(project.path(kShadow))));

  _replace(project, kShadow, R"({"top_rows": []})");
  ASSERT_TRUE(waitFor([&] { return spy.count() > 0; }, 5000));
  _settle(spy);

  // Only a watch on the new file sees a write into it: the folder's watch does not.
  _writeInPlace(project, kShadow, R"({"top_rows": [{"code": "600519"}]})");
  EXPECT_TRUE(waitFor([&] { return spy.count() > 0; }, 5000));
}

TEST(ReportChangeWatcher, MissingHistoryFolderIsWatchedThroughItsParentAndAppFilesNeverCount) {
  ProjectFixture project;
  project.write("/data-cache/app/user_accounts.json", "{}");
  ReportChangeWatcher watcher(project.rootText());
  QSignalSpy spy(&watcher, &ReportChangeWatcher::changed);
  const QString dataCache = QDir::cleanPath(project.path("/data-cache"));
  EXPECT_TRUE(watcher.watchedPaths().contains(dataCache));

  // The application's own writes: settings, positions (a new folder beside the history's),
  // exports.
  project.write("/data-cache/app/user_accounts.json", R"({"accounts": []})");
  project.writePositions("[]");
  project.write("/data-cache/app/exports/ths.txt", "600519\n");
  QTest::qWait(1000);
  EXPECT_EQ(spy.count(), 0);

  // The pipeline makes the history folder and writes the history.
  project.write(kHistory, "{\"trade_date\": \"2026-06-29\"}\n");
  ASSERT_TRUE(waitFor([&] { return spy.count() > 0; }, 5000));
  EXPECT_TRUE(watcher.watchedPaths().contains(QDir::cleanPath(project.path(kHistory))));
  EXPECT_FALSE(watcher.watchedPaths().contains(dataCache));
  _settle(spy);

  _appendInPlace(project, kHistory, "{\"trade_date\": \"2026-06-30\"}\n");
  EXPECT_TRUE(waitFor([&] { return spy.count() > 0; }, 5000));
}

TEST(ReportChangeWatcher, AFolderThatIsNowAnotherFolderIsWatchedAgain) {
  namespace fs = std::filesystem;
  struct Case {
    const char* name;
    // Makes the project's report folder another folder, with a status file in it.
    std::function<void(const ProjectFixture&)> swap;
  };
  const Case cases[] = {
      {"reports/latest is a link pointed elsewhere",
       [](const ProjectFixture& project) {
         project.write("/reports/run2/pipeline_status.json", "{}");
         fs::create_directory_symlink("run2", project.path("/reports/latest.new").toStdString());
         fs::rename(project.path("/reports/latest.new").toStdString(),
                    project.path("/reports/latest").toStdString());
       }},
      {"the project folder is renamed away and made again",
       [](const ProjectFixture& project) {
         const fs::path root = project.rootText();
         fs::rename(root, root.string() + ".old");
         project.write(kStatus, "{}");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProjectFixture project;
    project.write(kStatus, "{}");
    // The report folder as a link to the run that wrote it.
    fs::rename(project.path("/reports/latest").toStdString(),
               project.path("/reports/run1").toStdString());
    fs::create_directory_symlink("run1", project.path("/reports/latest").toStdString());
    ReportChangeWatcher watcher(project.rootText());
    QSignalSpy spy(&watcher, &ReportChangeWatcher::changed);
    watcher.recheck();
    EXPECT_EQ(spy.count(), 0);  // nothing moved yet

    c.swap(project);
    watcher.recheck();
    EXPECT_EQ(spy.count(), 1);
    spy.clear();
    // A write into the folder now at the path is seen.
    _writeInPlace(project, kStatus, R"({"step": 1})");
    EXPECT_TRUE(waitFor([&] { return spy.count() > 0; }, 5000));

    std::error_code ignored;
    fs::remove_all(project.rootText() + ".old", ignored);
  }
}

TEST(LiveReload, BurstsBecomeRereadsTwoSecondsApartNeverDuringALoadAndTheLastWriteIsRead) {
  using Clock = std::chrono::steady_clock;
  ProjectFixture project;
  project.write(kStatus, "{}");
  bool busy = false;
  bool overlapped = false;
  std::vector<Clock::time_point> starts;
  LiveReload* live = nullptr;
  LiveReload reload(project.rootText(), {[&] { return busy; }, [&] {
                                           overlapped = overlapped || busy;
                                           starts.push_back(Clock::now());
                                           live->noteReloadStarted();
                                           busy = true;
                                           // Each load takes 700 ms.
                                           QTimer::singleShot(700, live, [&] {
                                             busy = false;
                                             live->noteReloadFinished();
                                           });
                                         }});
  live = &reload;

  const Clock::time_point firstWrite = Clock::now();
  Clock::time_point lastWrite;
  for (int i = 0; i < 25; ++i) {
    _writeInPlace(project, kStatus, QByteArray("{\"step\": ") + QByteArray::number(i) + "}");
    lastWrite = Clock::now();
    QTest::qWait(120);
  }
  ASSERT_TRUE(waitFor([&] { return !reload.pending() && !busy; }, 15000));
  QTest::qWait(2500);

  ASSERT_FALSE(starts.empty());
  EXPECT_FALSE(overlapped);
  for (size_t i = 1; i < starts.size(); ++i) {
    EXPECT_GE(starts[i] - starts[i - 1], LiveReload::kMinGap) << "re-read " << i;
  }
  // One re-read per two seconds of the burst, and one after its end.
  EXPECT_LE(starts.size(), static_cast<size_t>((lastWrite - firstWrite) / LiveReload::kMinGap) + 2);
  EXPECT_GT(starts.back(), lastWrite);
}

}  // namespace
}  // namespace zorvane::shell
