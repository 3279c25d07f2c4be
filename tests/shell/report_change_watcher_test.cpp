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

const QString kShadowReportPath = "/reports/latest/market_scan_shadow.json";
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

// What a watcher did, in order: "changed" for each changed() and the path of each event of the
// watch underneath. The watcher handles an event before the log sees it, so a "changed" entry
// belongs to the event logged right after it.
class WatchLog {
 public:
  explicit WatchLog(ReportChangeWatcher& watcher) {
    QObject::connect(&watcher, &ReportChangeWatcher::changed, &context_, [this] { entries_ << "changed"; });
    const QFileSystemWatcher* inner = watcher._fileSystemWatcher();
    QObject::connect(inner, &QFileSystemWatcher::directoryChanged, &context_,
                     [this](const QString& path) { entries_ << path; });
    QObject::connect(inner, &QFileSystemWatcher::fileChanged, &context_,
                     [this](const QString& path) { entries_ << path; });
  }
  const QStringList& entries() const { return entries_; }
  void clear() { entries_.clear(); }

 private:
  QObject context_;
  QStringList entries_;
};

// Writes a new file beside the reports and waits until the watcher has handled its event: the
// kernel reports a watch's events in order, so every earlier one has been handled too.
void _writeBarrier(const ProjectFixture& project, const WatchLog& log) {
  static int barriers = 0;
  const QString name = QStringLiteral("/reports/latest/barrier-%1.txt").arg(++barriers);
  project.write(name, "x");
  const QString folder = QDir::cleanPath(project.path("/reports/latest"));
  ASSERT_TRUE(waitFor([&] { return log.entries().contains(folder); }, 10000));
}

// Lets the pending file-system events arrive, then forgets what was signalled so far.
void _settle(const ProjectFixture& project, WatchLog& log, QSignalSpy& spy) {
  _writeBarrier(project, log);
  log.clear();
  spy.clear();
}

TEST(ReportChangeWatcher, ReplacedFileIsWatchedAgainUnderItsNewIdentity) {
  ProjectFixture project;
  ReportChangeWatcher watcher(project.rootText());
  QSignalSpy spy(&watcher, &ReportChangeWatcher::changed);
  WatchLog log(watcher);
  EXPECT_TRUE(watcher.watchedPaths().contains(QDir::cleanPath(project.path(kShadowReportPath))));

  _replace(project, kShadowReportPath, R"({"top_rows": []})");
  ASSERT_TRUE(waitFor([&] { return spy.count() > 0; }, 5000));
  _settle(project, log, spy);

  // Only a watch on the new file sees a write into it: the folder's watch does not.
  _writeInPlace(project, kShadowReportPath, R"({"top_rows": [{"code": "600519"}]})");
  EXPECT_TRUE(waitFor([&] { return spy.count() > 0; }, 5000));
}

TEST(ReportChangeWatcher, MissingHistoryFolderIsWatchedThroughItsParentAndAppFilesNeverCount) {
  ProjectFixture project;
  project.write("/data-cache/app/user_accounts.json", "{}");
  ReportChangeWatcher watcher(project.rootText());
  QSignalSpy spy(&watcher, &ReportChangeWatcher::changed);
  WatchLog log(watcher);
  const QString dataCache = QDir::cleanPath(project.path("/data-cache"));
  EXPECT_TRUE(watcher.watchedPaths().contains(dataCache));

  // The application's own writes: settings, positions (a new folder beside the history's),
  // exports. Then a write beside the reports, which does count: once it has been handled, so
  // have the application's, and only the barrier's event said changed().
  project.write("/data-cache/app/user_accounts.json", R"({"accounts": []})");
  project.writePositions("[]");
  project.write("/data-cache/app/exports/ths.txt", "600519\n");
  _writeBarrier(project, log);
  const QString latest = QDir::cleanPath(project.path("/reports/latest"));
  const QStringList entries = log.entries();
  for (qsizetype i = 0; i + 1 < entries.size(); ++i) {
    if (entries[i] == "changed") {
      EXPECT_EQ(entries[i + 1], latest) << entries.join(QStringLiteral(" ")).toStdString();
    }
  }
  EXPECT_TRUE(entries.contains(dataCache)) << "the application's writes were seen";
  log.clear();
  spy.clear();

  // The pipeline makes the history folder and writes the history.
  project.write(kHistory, "{\"trade_date\": \"2026-06-29\"}\n");
  ASSERT_TRUE(waitFor([&] { return spy.count() > 0; }, 5000));
  EXPECT_TRUE(watcher.watchedPaths().contains(QDir::cleanPath(project.path(kHistory))));
  EXPECT_FALSE(watcher.watchedPaths().contains(dataCache));
  _settle(project, log, spy);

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

  // The pipeline writes on and on: each write waits until the watch has seen the one before,
  // and the burst lasts until three re-reads have started during it.
  QSignalSpy seen(reload.watcher(), &ReportChangeWatcher::changed);
  const Clock::time_point firstWrite = Clock::now();
  Clock::time_point lastWrite;
  for (int i = 0; starts.size() < 3; ++i) {
    const qsizetype before = seen.count();
    _writeInPlace(project, kStatus, QByteArray("{\"step\": ") + QByteArray::number(i) + "}");
    lastWrite = Clock::now();
    ASSERT_TRUE(waitFor([&] { return seen.count() > before; }, 10000)) << "write " << i;
  }
  // The last write is read once the burst is over.
  ASSERT_TRUE(waitFor([&] { return starts.back() > lastWrite && !reload.pending() && !busy; }, 15000));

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
