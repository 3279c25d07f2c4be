// `zorvane-cli backups` lists the kept copies of the own files; `zorvane-cli restore` puts one
// back and refuses anything that is not one of them.

#include "cli/backups_command.h"
#include "cli/restore_command.h"
#include "store/holding_row.h"
#include "store/stock_report_repository.h"
#include "support/local_time.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>

namespace zorvane::cli {
namespace {

namespace fs = std::filesystem;

// A randomly named temporary folder, removed with its contents on destruction. read and write take
// paths relative to it that start with '/'.
class BackupsFolder {
 public:
  BackupsFolder() {
    std::random_device random;
    path_ = fs::temp_directory_path() / ("zorvane-cli-backups-" + std::to_string(random()));
    fs::create_directories(path_);
  }
  ~BackupsFolder() {
    // The error_code overload keeps a failed cleanup from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  std::string path() const { return path_.string(); }
  std::string read(const std::string& relative) const {
    std::ifstream in(path_.string() + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void write(const std::string& relative, const std::string& bytes) const {
    std::ofstream(path_.string() + relative, std::ios::binary | std::ios::trunc) << bytes;
  }

 private:
  fs::path path_;
};

// Path of the live positions file under the root.
const char* const kCliPositions = "/data-cache/manual-trading/manual_positions.json";

TEST(BackupsCommand, ListsEveryCopyNewestFirstAndRestoresOne) {
  BackupsFolder folder;
  const store::StockReportRepository repository(folder.path());
  auto now = std::make_shared<store::TimePoint>(testing::localTime(2020, 1, 2, 14, 0, 0));
  // The shared counter moves forward one second on every clock call, so each write gets a
  // distinct, increasing stamp.
  const store::Clock clock = [now] { return *now += std::chrono::seconds(1); };
  for (const char* code : {"600519", "000001", "300750"}) {
    store::HoldingRow row;
    row.code = code;
    repository.upsertHolding(row, clock);
  }
  // The three holding writes and two watchlist writes leave three copies: the positions file as it
  // stood before the second and third holding writes, and the accounts file before the second
  // watchlist write.
  repository.upsertWatchlistItem({.code = "000001", .name = "平安银行", .note = {}}, clock);
  repository.upsertWatchlistItem({.code = "600036", .name = "招商银行", .note = {}}, clock);

  std::ostringstream out, err;
  // The command exits 0 and prints a JSON array, newest first; stderr is shown if the check fails.
  ASSERT_EQ(runBackupsCommand({"--root", folder.path()}, out, err), 0) << err.str();
  const nlohmann::json list = nlohmann::json::parse(out.str());
  ASSERT_EQ(list.size(), 3u);
  const std::string autoFolder = folder.path() + "/data-cache/app/backups/auto/";
  // size is read from the listed file itself, because its byte count depends on how the JSON was
  // written.
  EXPECT_EQ(list[0], nlohmann::json::parse(R"({"file": "positions", "kind": "auto", "path": ")" +
                                           autoFolder + R"(manual_positions.20200102-140003.json",
      "time": "2020-01-02T14:00:03.000", "size": )" +
                                           std::to_string(fs::file_size(list[0]["path"].get<std::string>())) +
                                           R"(, "summary": "持仓 2 条", "decodes": true})"));
  EXPECT_EQ(list[1]["summary"], "持仓 1 条");
  EXPECT_EQ(list[2]["file"], "accounts");
  EXPECT_EQ(list[2]["summary"], "账户 1 个 · 自选 1 只");

  // Restoring the older positions copy moves the current file aside (stamped now, so it is the
  // newest copy).
  const std::string copy = list[1]["path"];
  // The live file's bytes are kept before the restore to compare with the copy it is moved into.
  const std::string before = folder.read(kCliPositions);
  std::ostringstream restoreOut, restoreErr;
  ASSERT_EQ(runRestoreCommand({"--root", folder.path(), "--file", "positions", "--copy", copy},
                              restoreOut, restoreErr),
            0)
      << restoreErr.str();
  std::ifstream chosen(copy, std::ios::binary);
  // After the restore, the live file equals the chosen copy byte for byte.
  EXPECT_EQ(folder.read(kCliPositions),
            std::string(std::istreambuf_iterator<char>(chosen), std::istreambuf_iterator<char>()));
  EXPECT_NE(restoreOut.str().find("已恢复 manual_positions.json："), std::string::npos);
  std::ostringstream again, againErr;
  runBackupsCommand({"--root", folder.path()}, again, againErr);
  const nlohmann::json after = nlohmann::json::parse(again.str());
  // Four entries appear: the three earlier copies plus the moved-aside live file, listed first
  // because it is newest.
  ASSERT_EQ(after.size(), 4u);
  EXPECT_EQ(after[0]["kind"], "moved-aside");
  std::ifstream aside(after[0]["path"].get<std::string>(), std::ios::binary);
  // The moved-aside copy holds exactly the bytes the live file had before the restore.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), std::istreambuf_iterator<char>()), before);
}

TEST(RestoreCommand, RefusesACopyThatIsNotListed) {
  BackupsFolder folder;
  fs::create_directories(folder.path() + "/data-cache/manual-trading");
  // The live file holds "[", so any overwrite by a refused restore would show.
  folder.write(kCliPositions, "[");
  folder.write("/other.json", "{}");
  struct Case {
    std::string copy;
  };
  // Each refused path is given: a stray file in the root, the live positions file itself, and a
  // file outside the root.
  const Case cases[] = {{folder.path() + "/other.json"}, {folder.path() + kCliPositions}, {"/etc/hostname"}};
  for (const Case& c : cases) {
    std::ostringstream out, err;
    // Each refusal exits 2, prints an error naming the path, writes nothing to stdout and leaves
    // the live file unchanged.
    EXPECT_EQ(runRestoreCommand({"--root", folder.path(), "--file", "positions", "--copy", c.copy}, out, err), 2);
    EXPECT_EQ(err.str(), "zorvane-cli restore: 不是手工持仓的备份副本: " + c.copy + "\n");
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(folder.read(kCliPositions), "[");
  }
}

}  // namespace
}  // namespace zorvane::cli
