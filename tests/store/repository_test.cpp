/*
 * Tests how StockReportRepository picks its root, how its layout turns that root into paths, and
 * how _readJsonObject treats missing, non-object and undecodable files. A last test checks that
 * writes through linked folders never land outside the project. EnvOverride saves and restores an
 * environment variable around each root test, so a KOVEX_BASE or HOME set by one test does not
 * reach the next. The read tests build files in a TempFolder and check the kind, message and path
 * carried by the thrown ReportError.
 */
#include "store/holding_row.h"
#include "store/pipeline_stop.h"
#include "store/report_error.h"
#include "store/stock_report_repository.h"
#include "store_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>
#include <optional>
#include <string>

namespace zorvane::store {
namespace {

using testing::TempFolder;

// Sets (or unsets) an environment variable for the duration of a test.
class EnvOverride {
 public:
  // Remembers the current value before changing it, so the destructor can put back exactly what
  // was there, including the unset state.
  EnvOverride(const char* name, std::optional<std::string> value) : name_(name) {
    // getenv returns null for an unset variable; old_ then stays empty and the destructor unsets
    // the variable instead of restoring a value.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~EnvOverride() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  // Points at the caller's text, which must outlive the override; every use here passes a string
  // literal.
  const char* name_;
  std::optional<std::string> old_;
};

// A root given to the constructor wins even while KOVEX_BASE is set, and is taken as it is: empty,
// or relative with a trailing slash.
TEST(RepositoryRoot, GivenRootWinsOverEnvironmentAndIsUsedUnchanged) {
  EnvOverride base("KOVEX_BASE", "/from/env");
  EXPECT_EQ(StockReportRepository("/given/root").root(), "/given/root");
  // An empty std::string still counts as a given root, unlike the constructor without arguments.
  EXPECT_EQ(StockReportRepository(std::string()).root(), "");
  EXPECT_EQ(StockReportRepository("relative/dir/").root(), "relative/dir/");
}

// With no root given, a non-empty KOVEX_BASE is taken as the root verbatim.
TEST(RepositoryRoot, EnvironmentIsUsedWithoutGivenRoot) {
  EnvOverride base("KOVEX_BASE", "/from/env");
  EXPECT_EQ(StockReportRepository().root(), "/from/env");
}

TEST(RepositoryRoot, DefaultIsKovexUnderHomeAsAbsolutePath) {
  EnvOverride home("HOME", "/home/trader");
  {
    // With KOVEX_BASE unset, the root falls back to 'kovex' under HOME.
    EnvOverride base("KOVEX_BASE", std::nullopt);
    EXPECT_EQ(StockReportRepository::defaultRoot(), "/home/trader/kovex");
    EXPECT_EQ(StockReportRepository().root(), "/home/trader/kovex");
  }
  {
    // An empty variable would put the whole project at the file-system root; it counts as unset.
    EnvOverride base("KOVEX_BASE", "");
    EXPECT_EQ(StockReportRepository().root(), "/home/trader/kovex");
  }
  {
    // A relative HOME still yields an absolute root ending in the HOME text plus '/kovex'; only
    // that ending and absoluteness are checked, since the leading part is not fixed by the test.
    EnvOverride relativeHome("HOME", "users/trader/");
    const std::string root = StockReportRepository::defaultRoot();
    EXPECT_TRUE(std::filesystem::path(root).is_absolute()) << root;
    EXPECT_TRUE(root.ends_with("/users/trader/kovex")) << root;
  }
}

// Nothing collapses the doubled slash: each path is the root text followed by a relative path that
// starts with '/'.
TEST(RepositoryPaths, AreTheRootFollowedByTheRelativePathAsText) {
  const StockReportRepository repository("/p/");
  const ProjectLayout& layout = repository.layout();
  EXPECT_EQ(layout.latestDir(), "/p//reports/latest");
  EXPECT_EQ(layout.stageDir(), "/p//.pipeline-stage");
  EXPECT_EQ(layout.shadowReportPath(), "/p//reports/latest/market_scan_shadow.json");
  EXPECT_EQ(layout.terminalReportPath(), "/p//reports/latest/stock_terminal.latest.json");
  EXPECT_EQ(layout.fusedCandidatesPath(),
            "/p//.pipeline-stage/data-cache/candidates/fused_candidates.json");
  EXPECT_EQ(layout.pipelineStatusPath(), "/p//reports/latest/pipeline_status.json");
  EXPECT_EQ(layout.effectivenessReportPath(),
            "/p//reports/latest/recommendation_effectiveness.json");
  EXPECT_EQ(layout.shadowHistoryPath(),
            "/p//data-cache/market-scan-shadow/recommendations.jsonl");
  EXPECT_EQ(layout.manualPositionsPath(),
            "/p//data-cache/manual-trading/manual_positions.json");
  EXPECT_EQ(layout.appSettingsPath(), "/p//data-cache/app/user_accounts.json");
  EXPECT_EQ(layout.exportsDir(), "/p//data-cache/app/exports");
  EXPECT_EQ(layout.backupsDir(), "/p//data-cache/app/backups");
}

// Without the optional flag a missing file throws a FileSystem ReportError whose what() joins the
// message and the path with ': '.
TEST(RepositoryReadJsonObject, MissingRequiredFileFailsWithMessageAndPath) {
  TempFolder folder;
  const StockReportRepository repository(folder.path());
  const std::string path = folder.path() + "/reports/latest/market_scan_shadow.json";
  try {
    repository._readJsonObject(path);
    FAIL() << "expected a failure";
  } catch (const ReportError& error) {
    EXPECT_EQ(error.kind(), ReportError::Kind::FileSystem);
    EXPECT_EQ(error.message(), "未找到报告文件");
    EXPECT_EQ(error.path(), path);
    EXPECT_EQ(std::string(error.what()), "未找到报告文件: " + path);
  }
}

// With the optional flag a missing file and a directory at the path both read as an empty object.
// The same directory without the flag throws.
TEST(RepositoryReadJsonObject, MissingOptionalFileOrFolderAtPathGivesEmptyObject) {
  TempFolder folder;
  const StockReportRepository repository(folder.path());
  EXPECT_EQ(repository._readJsonObject(folder.path() + "/nothing.json", true), Json::object());
  std::filesystem::create_directories(folder.path() + "/dir.json");
  EXPECT_EQ(repository._readJsonObject(folder.path() + "/dir.json", true), Json::object());
  EXPECT_THROW(repository._readJsonObject(folder.path() + "/dir.json"), ReportError);
}

// Valid JSON whose top level is an array, string, number or null reads as an empty object instead
// of failing. An object keeps its key order, as the dump with 'b' before 'a' shows.
TEST(RepositoryReadJsonObject, TopLevelThatIsNoObjectGivesEmptyObject) {
  TempFolder folder;
  const StockReportRepository repository(folder.path());
  // Each round rewrites the same file, so the read sees only the current text.
  for (const std::string text : {"[1, 2]", "\"text\"", "42", "null"}) {
    const std::string path = folder.write("/f.json", text);
    EXPECT_EQ(repository._readJsonObject(path), Json::object()) << text;
  }
  const std::string path = folder.write("/f.json", R"({"b": 1, "a": [true]})");
  EXPECT_EQ(repository._readJsonObject(path).dump(), R"({"b":1,"a":[true]})");
}

// The optional flag covers only an absent file; a file that exists but cannot be decoded throws a
// Format error, and its path appears in what().
TEST(RepositoryReadJsonObject, UndecodableFilesFailEvenWhenOptional) {
  TempFolder folder;
  const StockReportRepository repository(folder.path());
  struct Case {
    const char* label;
    std::string bytes;
  };
  // An empty file counts as a decoding failure, not as an empty object.
  const Case cases[] = {
      {"zero bytes", ""},
      {"truncated", "{\"a\": "},
      {"invalid UTF-8", "{\"a\": \"\xff\xfe\"}"},
  };
  for (const Case& c : cases) {
    const std::string path = folder.write("/bad.json", c.bytes);
    try {
      repository._readJsonObject(path, /*optional=*/true);
      ADD_FAILURE() << c.label << ": expected a failure";
    } catch (const ReportError& error) {
      EXPECT_EQ(error.kind(), ReportError::Kind::Format) << c.label;
      EXPECT_EQ(error.path(), path) << c.label;
      EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << c.label;
    }
  }
}

}  // namespace
}  // namespace zorvane::store

namespace zorvane::store {
namespace {

// A folder link inside the project may not carry the program's own files, their lock side
// files or the stop note out of it; a link to a folder inside the project is fine.
TEST(RepositoryOwnFiles, LinkedFoldersMayNotLeadOutOfTheProject) {
  namespace fs = std::filesystem;
  struct Case {
    const char* linked;  // the folder (under the project) replaced by a link
    bool inside;         // the link leads to a folder inside the project
  };
  // Outside links cover the two own-file folders and their common parent; inside links send the
  // same two folders to another folder within the project.
  const Case cases[] = {
      {"data-cache/app", false},
      {"data-cache/manual-trading", false},
      {"data-cache", false},
      {"data-cache/app", true},
      {"data-cache/manual-trading", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.linked) + (c.inside ? " -> inside" : " -> outside"));
    testing::TempFolder folder;
    const fs::path project = fs::path(folder.path()) / "project";
    // An inside target is a folder under the project itself; an outside target is a sibling of the
    // project folder within the same temporary folder.
    const fs::path target = c.inside ? project / "elsewhere" : fs::path(folder.path()) / "outside";
    fs::create_directories(target);
    fs::create_directories((project / c.linked).parent_path());
    // The link stands where the stores would otherwise create a real folder, so each write aimed
    // at that folder has to go through it.
    fs::create_directory_symlink(target, project / c.linked);
    const StockReportRepository repository(project.string());

    // The writes touch the positions file, the settings file, the stop note and the alert rules,
    // each of which also takes a lock side file next to its data file.
    const std::vector<std::function<void()>> writes = {
        [&] { repository.upsertHolding(HoldingRow{}.copyWith({.code = "600000"})); },
        [&] { repository.setActiveAccount("default"); },
        [&] { PipelineStop::record(project.string(), "程序退出", systemClock()()); },
        [&] {
          AlertRule rule;
          rule.code = "600000";
          rule.threshold = 10;
          repository.upsertAlertRule(rule);
        },
    };
    for (const auto& write : writes) {
      // Through an inside link each write must succeed and put its files in the target folder.
      if (c.inside) {
        EXPECT_NO_THROW(write());
        continue;
      }
      // A write to a folder that is not linked succeeds; what counts is that nothing lands
      // outside.
      try {
        // A write may succeed when its own folder is not the linked one; when it throws, the
        // message must name the link. Any other exception type escapes and fails the test.
        write();
      } catch (const ReportError& error) {
        EXPECT_NE(error.message().find("symbolic link leads outside the project folder"),
                  std::string::npos)
            << error.what();
      }
    }
    // The final check is on the target folder: outside it must stay empty, while inside it must
    // have received files, which proves the writes really went through the link.
    if (!c.inside) {
      EXPECT_TRUE(fs::is_empty(target)) << "written outside: "
                                        << fs::directory_iterator(target)->path();
    } else {
      EXPECT_FALSE(fs::is_empty(target));
    }
  }
}

}  // namespace
}  // namespace zorvane::store
