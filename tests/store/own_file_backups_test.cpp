/*
 * Tests the table of the program's own files and the backups kept around them. These include
 * copies made before every rewrite and rotated at twenty, a last-good copy after each clean load,
 * refusing to write over a file that does not decode, restore with undo, byte-stable
 * load-and-save, and readable files after a writer is killed. Each test builds a project in a
 * `TempFolder`, drives `StockReportRepository` or `OwnFileBackups` against it with a controlled
 * clock, and then inspects the files on disk.
 */
#include "store/app_settings.h"
#include "store/holding_row.h"
#include "store/json_file.h"
#include "store/own_file.h"
#include "store/own_file_backups.h"
#include "store/report_error.h"
#include "store/stock_report_repository.h"
#include "store/text_formats.h"
#include "store_test_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zorvane::store {
namespace {

using testing::fixedClock;
using testing::localTime;
using testing::TempFolder;

// Paths below the project root, joined onto `folder.path()` where used.
const char* const kOwnPositions = "/data-cache/manual-trading/manual_positions.json";
const char* const kOwnSettings = "/data-cache/app/user_accounts.json";
const char* const kAutoFolder = "/data-cache/app/backups/auto";

// Dereferences the lookup without a null check, so these names must be in the table.
const OwnFile& positionsFile() { return *_ownFileNamed("positions"); }
const OwnFile& accountsFile() { return *_ownFileNamed("accounts"); }

// The names in the automatic copies' folder, sorted.
std::vector<std::string> automaticNames(const TempFolder& folder) {
  std::vector<std::string> names;
  std::error_code ignored;
  for (const auto& entry :
       std::filesystem::directory_iterator(folder.path() + kAutoFolder, ignored)) {
    names.push_back(entry.path().filename().string());
  }
  // Directory order is unspecified, so the names are sorted before comparison.
  std::sort(names.begin(), names.end());
  return names;
}

// A clock that moves on by `step` seconds at every reading.
Clock steppingClock(TimePoint start, int step) {
  // The time sits in a shared_ptr so every copy of the returned Clock advances the same reading.
  // Each call returns the current time and then moves it on, so a step of 0 acts as a fixed clock.
  auto now = std::make_shared<TimePoint>(start);
  return [now, step] {
    const TimePoint at = *now;
    *now += std::chrono::seconds(step);
    return at;
  };
}

HoldingRow positionRow(const std::string& code) {
  HoldingRow row;
  row.code = code;
  row.name = "贵州茅台";
  row.buyPrice = 1500;
  return row;
}

// The table holds three files. `_ownFileAt` maps a path to its entry or to nullptr, and summaries
// count entries. For the accounts file, watchlist entries are summed over all accounts, so 2 + 1
// gives 3.
TEST(OwnFiles, EveryOwnFileIsOneRowOfTheTable) {
  const ProjectLayout layout("/p");
  ASSERT_EQ(ownFiles().size(), 3u);
  EXPECT_EQ(positionsFile().path(layout), layout.manualPositionsPath());
  EXPECT_EQ(positionsFile().stem(layout), "manual_positions");
  EXPECT_EQ(accountsFile().fileName(layout), "user_accounts.json");
  EXPECT_EQ(_ownFileAt(layout, layout.appSettingsPath()), &accountsFile());
  EXPECT_EQ(_ownFileAt(layout, layout.pipelineStopPath()), nullptr);
  EXPECT_EQ(_ownFileNamed("rules")->fileName(layout), "alert_rules.json");
  EXPECT_EQ(_ownFileNamed("rules")->label, "提醒规则");
  EXPECT_EQ(_ownFileNamed("notes"), nullptr);
  EXPECT_EQ(positionsFile().summarize(Json::parse(R"({"positions": [{}, {}, {}]})")), "持仓 3 条");
  EXPECT_EQ(accountsFile().summarize(Json::parse(
                R"({"accounts": [{"id": "a", "watchlist": [{"code": "1"}, {"code": "2"}]},
                                 {"id": "b", "watchlist": [{"code": "3"}]}]})")),
            "账户 2 个 · 自选 3 只");
  EXPECT_EQ(_ownFileNamed("rules")->summarize(Json::parse(R"({"rules": [{}, {}, {}]})")), "提醒 3 条");
}

// Stamps use local time as YYYYMMDD-HHMMSS, and the fraction of a second is dropped. Parsing
// refuses a missing dash, month 13, a misplaced dash and a non-digit.
TEST(FileStamp, NamesLocalSecondsAndReadsThemBack) {
  const TimePoint at = localTime(2026, 12, 17, 14, 3, 12, 500000);
  EXPECT_EQ(_fileStampText(at), "20261217-140312");
  EXPECT_EQ(_parseFileStamp("20261217-140312"), localTime(2026, 12, 17, 14, 3, 12));
  for (const char* text : {"20261217140312", "20261317-140312", "2026121-1403120", "x0261217-140312"}) {
    EXPECT_EQ(_parseFileStamp(text), std::nullopt) << text;
  }
}

// Every rewrite copies the file first; the newest 20 copies per file stay, moved-aside files
// are never rotated away, and two rewrites in one second keep two copies.
TEST(AutomaticCopies, KeptBeforeEveryRewriteAndRotatedAtTwenty) {
  // With one second per save from 14:00:00, save k stamps its copy with second k, and the first
  // save makes none. So 26 saves copy seconds 1 to 25 and rotation keeps 6 to 25. With a zero
  // step, copies in the same second are named plain, then "-2", then "-3".
  struct Case {
    const char* name;
    int saves;
    int stepSeconds;
    std::size_t expectedCopies;
    const char* newest;
    const char* oldest;
  };
  // The first save finds no file, so N saves leave N - 1 copies (at most 20).
  const Case cases[] = {
      {"a few saves", 4, 1, 3, "manual_positions.20261217-140003.json",
       "manual_positions.20261217-140001.json"},
      {"rotated at twenty", 26, 1, 20, "manual_positions.20261217-140025.json",
       "manual_positions.20261217-140006.json"},
      {"same second", 4, 0, 3, "manual_positions.20261217-140000-3.json",
       "manual_positions.20261217-140000.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    // A moved-aside file that does not decode sits in the automatic folder; it must survive
    // rotation and be listed last.
    folder.write(std::string(kAutoFolder) + "/manual_positions.broken-20200101-000000.json", "[");
    const StockReportRepository repository(folder.path());
    const Clock clock = steppingClock(localTime(2026, 12, 17, 14, 0, 0), c.stepSeconds);
    for (int i = 0; i < c.saves; ++i) repository.upsertHolding(positionRow(std::to_string(600000 + i)), clock);

    // The listing puts the newest copy first, which is why front and back are checked against
    // newest and oldest.
    const std::vector<BackupCopy> copies = OwnFileBackups(ProjectLayout(folder.path())).copies(positionsFile());
    std::vector<BackupCopy> automatic;
    for (const BackupCopy& copy : copies) {
      if (copy.kind == BackupCopy::Kind::automatic) automatic.push_back(copy);
    }
    ASSERT_EQ(automatic.size(), c.expectedCopies);
    EXPECT_EQ(std::filesystem::path(automatic.front().path).filename(), c.newest);
    EXPECT_EQ(std::filesystem::path(automatic.back().path).filename(), c.oldest);
    // The newest copy holds the file as it was before the last save, so it has one position fewer
    // than the number of saves.
    EXPECT_EQ(automatic.front().summary, "持仓 " + std::to_string(c.saves - 1) + " 条");
    EXPECT_EQ(copies.back().kind, BackupCopy::Kind::movedAside);
    // Copies must be readable by their owner only (mode 0600).
    struct stat info {};
    ASSERT_EQ(::stat(automatic.front().path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
  }
}

TEST(AutomaticCopies, NoCopyOfAMissingOrEmptyFile) {
  struct Case {
    const char* name;
    std::function<void(const TempFolder&)> prepare;
    std::function<void(const StockReportRepository&)> change;
  };
  const Clock clock = fixedClock(localTime(2026, 12, 17, 14, 3, 12));
  const Case cases[] = {
      {"missing positions", [](const TempFolder&) {},
       [&](const StockReportRepository& r) { r.upsertHolding(positionRow("600519"), clock); }},
      {"missing settings", [](const TempFolder&) {},
       [&](const StockReportRepository& r) { r.updateAppConfig(AppConfig{}, clock); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    c.prepare(folder);
    c.change(StockReportRepository(folder.path()));
    EXPECT_EQ(automaticNames(folder), std::vector<std::string>{});
  }
  // An empty file is refused by every change (it cannot be decoded), so no copy of it is made
  // either; the copy step itself passes it over.
  TempFolder folder;
  // The empty file is written directly, and the copy step is called without any change going
  // through the repository.
  folder.write(kOwnSettings, "");
  OwnFileBackups(ProjectLayout(folder.path())).copyBeforeRewrite(accountsFile(), clock);
  EXPECT_EQ(automaticNames(folder), std::vector<std::string>{});
}

// A clean decode replaces the last-good copy with the current bytes. A failure keeps the earlier
// copy and returns damage whose newest good copy is that last-good file. An empty reason string in
// a row means the parser's message is not checked.
TEST(LastGoodCopy, KeptOnlyAfterAFileDecodedCleanly) {
  struct Case {
    const char* name;
    const char* content;
    bool kept;
    const char* reason;  // of the damage; null when there is none
  };
  const Case cases[] = {
      {"an object", R"({"accounts": [{"id": "a", "name": "甲"}]})", true, nullptr},
      {"not valid JSON", R"({"accounts": [)", false, ""},
      {"empty", "", false, "文件为空"},
      {"top level array", R"([{"id": "a"}])", false, "顶层不是 JSON 对象"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const OwnFileBackups backups{ProjectLayout(folder.path())};
    // An earlier good copy stays when the file is broken now.
    const std::string earlier = R"({"accounts": []})";
    folder.write("/data-cache/app/backups/last-good/user_accounts.json", earlier);
    folder.write(kOwnSettings, c.content);
    const std::optional<OwnFileDamage> damage = backups.afterLoad(accountsFile());
    EXPECT_EQ(folder.read("/data-cache/app/backups/last-good/user_accounts.json"),
              c.kept ? std::string(c.content) : earlier);
    ASSERT_EQ(damage.has_value(), c.reason != nullptr);
    if (damage) {
      if (*c.reason != '\0') {
        EXPECT_EQ(damage->reason, c.reason);
      }
      ASSERT_TRUE(damage->newestGood);
      EXPECT_EQ(damage->newestGood->kind, BackupCopy::Kind::lastGood);
      EXPECT_NE(damage->describe().find("用户设置文件 user_accounts.json 已损坏"), std::string::npos);
      EXPECT_NE(damage->describe().find("（last-good/user_accounts.json，账户 1 个 · 自选 0 只）"),
                std::string::npos);
    }
  }
  // With no file at all there is no damage, and the backups folder is not even created.
  TempFolder none;
  EXPECT_EQ(OwnFileBackups(ProjectLayout(none.path())).afterLoad(positionsFile()), std::nullopt);
  EXPECT_FALSE(std::filesystem::exists(none.path() + "/data-cache/app/backups"));
}

// No change rewrites an own file it cannot read: the file keeps its bytes and no copy is made.
TEST(BrokenOwnFile, EveryWritePathLeavesItUntouched) {
  struct Write {
    const char* name;
    const char* file;
    std::function<void(const StockReportRepository&)> change;
  };
  const Write writes[] = {
      {"add a position", kOwnPositions, [](const StockReportRepository& r) { r.upsertHolding(positionRow("600519")); }},
      {"delete a position", kOwnPositions, [](const StockReportRepository& r) { r.deleteHolding("600519"); }},
      {"save the settings", kOwnSettings, [](const StockReportRepository& r) { r.updateAppConfig(AppConfig{}); }},
      {"watchlist editor", kOwnSettings,
       [](const StockReportRepository& r) { r.upsertWatchlistItem({.code = "600519", .name = "茅台", .note = {}}); }},
      {"watchlist delete", kOwnSettings, [](const StockReportRepository& r) { r.deleteWatchlistItem("600519"); }},
      {"account editor", kOwnSettings, [](const StockReportRepository& r) { r.upsertAccount(AppAccount::defaultAccount()); }},
      {"account switch", kOwnSettings, [](const StockReportRepository& r) { r.setActiveAccount("main"); }},
      {"account delete", kOwnSettings, [](const StockReportRepository& r) { r.deleteAccount("other"); }},
      {"disclaimer", kOwnSettings, [](const StockReportRepository& r) { r.acceptDisclaimer(); }},
  };
  const char* const broken[] = {R"({"positions": [)", "", R"([{"code": "600519"}])", "\xEF\xBB\xBF{}"};
  for (const Write& write : writes) {
    for (const char* content : broken) {
      SCOPED_TRACE(std::string(write.name) + " over " + content);
      TempFolder folder;
      folder.write(write.file, content);
      EXPECT_THROW(write.change(StockReportRepository(folder.path())), ReportError);
      EXPECT_EQ(folder.read(write.file), content);
      EXPECT_EQ(automaticNames(folder), std::vector<std::string>{});
    }
  }
}

// Restore moves the current file aside under a "broken-" name stamped with the clock and writes
// the chosen copy in its place. It makes no automatic copy of its own, so the listing holds just
// two entries, and the newer moved-aside file comes ahead of the older copy.
TEST(Restore, MovesTheCurrentFileAsideAndIsUndoable) {
  TempFolder folder;
  const ProjectLayout layout(folder.path());
  const OwnFileBackups backups(layout);
  const Clock clock = fixedClock(localTime(2026, 12, 17, 14, 3, 12));
  const std::string good = R"({"positions": [{"code": "600519"}], "extra": 1})";
  const std::string copyPath =
      folder.write(std::string(kAutoFolder) + "/manual_positions.20261216-090000.json", good);
  const std::string broken = R"({"positions": [)";
  folder.write(kOwnPositions, broken);

  const std::string aside = backups.restore(positionsFile(), copyPath, clock);
  EXPECT_EQ(std::filesystem::path(aside).filename(), "manual_positions.broken-20261217-140312.json");
  EXPECT_EQ(folder.read(kOwnPositions), good);
  EXPECT_EQ(TempFolder::readFile(aside), broken);

  const std::vector<BackupCopy> copies = backups.copies(positionsFile());
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(copies[0].kind, BackupCopy::Kind::movedAside);
  EXPECT_EQ(copies[0].summary, "无法解析");
  EXPECT_FALSE(copies[0].decodes);
  EXPECT_EQ(copies[1].summary, "持仓 1 条");

  // Undo: the moved-aside file goes back, and what the restore wrote is kept aside in turn.
  const std::string second = backups.restore(positionsFile(), aside, clock);
  EXPECT_EQ(std::filesystem::path(second).filename(),
            "manual_positions.broken-20261217-140312-2.json");
  EXPECT_EQ(folder.read(kOwnPositions), broken);
  EXPECT_EQ(TempFolder::readFile(second), good);
}

// The rows cover a file outside the backup folders, a name not built from the file's stem, a copy
// that belongs to the accounts file, the live file itself and a system path. Each throws
// invalid_argument and leaves the live file as it was.
TEST(Restore, RefusesAnythingButAListedCopy) {
  TempFolder folder;
  const OwnFileBackups backups{ProjectLayout(folder.path())};
  const std::string listed =
      folder.write(std::string(kAutoFolder) + "/user_accounts.20261216-090000.json", "{}");
  folder.write(kOwnPositions, "[");
  const std::string outside = folder.write("/elsewhere.json", "{}");
  const std::string strayName = folder.write(std::string(kAutoFolder) + "/notes.json", "{}");
  for (const std::string& path :
       {outside, strayName, listed, folder.path() + kOwnPositions, std::string("/etc/passwd")}) {
    SCOPED_TRACE(path);
    EXPECT_THROW(backups.restore(positionsFile(), path, systemClock()), std::invalid_argument);
    EXPECT_EQ(folder.read(kOwnPositions), "[");
  }
}

// A file the program wrote reads and writes back to the same bytes, and so again.
TEST(RoundTrip, LoadThenSaveKeepsTheBytes) {
  struct Case {
    const char* name;
    const char* file;
    const char* content;
    std::function<void(const StockReportRepository&, const Clock&)> loadThenSave;
  };
  const Case cases[] = {
      {"positions", kOwnPositions,
       R"({"positions": [{"code": "600519", "name": "贵州茅台", "buy_price": 1.10,
            "shares": 300, "lot": 12345678901234567890123, "big": 1e400, "tiny": -0.0, "plan": {"备注": "分批"}}],
           "custom_top": {"a": [1, 2.50, "三"]}})",
       [](const StockReportRepository& repository, const Clock& clock) {
         // Loading and upserting every row rewrites the file once per row through the normal save
         // path.
         for (const HoldingRow& row : _loadPositions(repository.root())) repository.upsertHolding(row, clock);
       }},
      {"accounts", kOwnSettings,
       R"({"active_account_id": "a", "config": {"round_trip_cost_pct": 0.30, "auto_refresh": "smart"},
           "accounts": [{"id": "a", "name": "主账号·甲", "watchlist": [{"code": "000001", "name": "平安银行", "note": "观察"}]}]})",
       [](const StockReportRepository& repository, const Clock& clock) {
         // Writes the decoded settings straight back, with no change made to them.
         repository._writeAppSettings(_loadAppSettings(repository.root()), clock);
       }},
  };
  const Clock clock = fixedClock(localTime(2026, 12, 17, 14, 3, 12));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    folder.write(c.file, c.content);
    const StockReportRepository repository(folder.path());
    c.loadThenSave(repository, clock);  // now a file the program wrote
    const std::string written = folder.read(c.file);
    c.loadThenSave(repository, clock);
    EXPECT_EQ(folder.read(c.file), written);
    c.loadThenSave(repository, clock);
    EXPECT_EQ(folder.read(c.file), written);
    // A marker is checked only when it appears in this case's input.
    for (const char* kept : {"12345678901234567890123", "1e400", "主账号·甲", "贵州茅台"}) {
      if (std::string(c.content).find(kept) != std::string::npos) {
        EXPECT_NE(written.find(kept), std::string::npos) << kept;
      }
    }
  }
}

// A writer killed in the middle of saves leaves a file and a newest copy that both decode.
TEST(AutomaticCopies, AKilledWriterLeavesTheFileAndTheNewestCopyReadable) {
  TempFolder folder;
  const StockReportRepository repository(folder.path());
  // About 1 MB of positions, so a save takes long enough to be cut off in the middle.
  Json positions = Json::array();
  // Builds 6000 positions, about 1 MB, so that one save takes long enough to be interrupted.
  for (int i = 0; i < 6000; ++i) {
    positions.push_back(positionRow(std::to_string(100000 + i)).toJsonPreservingRaw());
  }
  Json document = Json::object();
  document["positions"] = positions;
  // Written directly rather than through the repository, so no automatic copy exists before the
  // child starts.
  writeJsonFile(folder.path() + kOwnPositions, document);

  // The writer says each finished save through a pipe, so the test waits on the saves themselves.
  int saves[2];
  // The child writes one byte after each finished save. The parent closes its own write end, so a
  // read returns 0 once the child is gone.
  ASSERT_EQ(::pipe(saves), 0);
  const pid_t writer = ::fork();
  if (writer == 0) {
    ::close(saves[0]);
    // The child saves forever, cycling through 50 codes. It uses _exit, which skips atexit
    // handlers, so it never runs the test framework's shutdown.
    for (int i = 0;; ++i) {
      try {
        repository.upsertHolding(positionRow(std::to_string(700000 + i % 50)));
      } catch (...) {
        ::_exit(1);
      }
      const char done = 1;
      (void)!::write(saves[1], &done, 1);
    }
  }
  ::close(saves[1]);
  // Three saves made three copies; then the writer is killed wherever it is.
  int seen = 0;
  // Each wait allows up to 60 seconds; the loop ends after three bytes, on a timeout, or at end of
  // file.
  for (pollfd ready{saves[0], POLLIN, 0}; seen < 3 && ::poll(&ready, 1, 60000) == 1; ++seen) {
    char done = 0;
    if (::read(saves[0], &done, 1) != 1) {
      break;  // the writer ended
    }
  }
  ::kill(writer, SIGKILL);
  // SIGKILL stops the child wherever it is, and waitpid reaps it before the files are examined.
  int status = 0;
  ::waitpid(writer, &status, 0);
  ::close(saves[0]);
  // The count is checked with at least three because the child may finish another save before the
  // kill lands.
  ASSERT_EQ(seen, 3) << "the writer did not finish three saves";
  ASSERT_GE(automaticNames(folder).size(), 3u);

  // The live file must decode, so a save cut short never leaves a partial file in its place.
  EXPECT_NO_THROW(readJsonFile(folder.path() + kOwnPositions));
  const std::optional<BackupCopy> newest =
      OwnFileBackups(ProjectLayout(folder.path())).copies(positionsFile()).front();
  // The newest listed copy must be marked as decoding and must also read back with readJsonFile.
  ASSERT_TRUE(newest);
  EXPECT_TRUE(newest->decodes);
  EXPECT_NO_THROW(readJsonFile(newest->path));
}

}  // namespace
}  // namespace zorvane::store
