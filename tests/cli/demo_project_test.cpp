// The bundled demo project generator writes a folder the snapshot command reads in full.

#include "cli/snapshot_command.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <unistd.h>

namespace zorvane::cli {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

TEST(DemoProjectTest, GeneratedFolderLoadsWithEveryKindOfData) {
  const fs::path root = fs::temp_directory_path() / ("zorvane-demo-" + std::to_string(::getpid()));
  fs::remove_all(root);
  const std::string command = "python3 '" ZORVANE_SOURCE_DIR "/scripts/make_demo_project.py' '" +
                              root.string() + "' 2>/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  std::ostringstream out, err;
  ASSERT_EQ(runSnapshotCommand({"--root", root.string()}, out, err), 0) << err.str();
  const Json doc = Json::parse(out.str());

  EXPECT_EQ(doc["shadowRows"].size(), 40u);
  std::set<std::string> states;
  for (const auto& row : doc["shadowRows"]) {
    EXPECT_EQ(row["code"].get<std::string>().size(), 6u);
    states.insert(row["signal"]["label"].get<std::string>());
  }
  EXPECT_EQ(states,
            (std::set<std::string>{"观察", "已失效", "已追高", "买点内", "等回踩", "低于买点"}));

  // Open and closed positions; sell advice only for the open ones.
  EXPECT_EQ(doc["positions"].size(), 7u);
  EXPECT_EQ(doc["sellAdviceRows"].size(), 5u);
  EXPECT_EQ(doc["settings"]["accounts"].size(), 2u);
  EXPECT_EQ(doc["alertRules"].size(), 3u);
  EXPECT_FALSE(doc["watchlistRows"].empty());

  // A year of history: the Top10 statistics, a full curve and closed samples for the reasons.
  const Json& stats = doc["effectiveness"];
  EXPECT_EQ(stats["label"], "影子Top10");
  EXPECT_EQ(stats["sampleCount"].get<int>() % 10, 0);
  EXPECT_GT(stats["sampleCount"].get<int>(), 2000);
  EXPECT_LT(stats["t10"]["count"].get<int>(), stats["sampleCount"].get<int>());
  EXPECT_EQ(stats["equityCurve"].size(), 80u);
  EXPECT_EQ(stats["recentRecords"].size(), 500u);
  EXPECT_FALSE(doc["factorInsights"].empty());
  EXPECT_EQ(doc["pipeline"]["summary"], "刷新正常");
  EXPECT_FALSE(doc["dataGeneratedAt"].is_null());
  for (const auto& row : doc["dataSourceHealthRows"]) {
    EXPECT_TRUE(row["exists"].get<bool>()) << row["path"];
  }

  // A second run keeps the application's own files the user may have edited.
  const fs::path positions = root / "data-cache/manual-trading/manual_positions.json";
  fs::remove(positions);
  fs::create_directories(positions.parent_path());
  { std::ofstream(positions) << R"({"positions": []})"; }
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ostringstream again, againErr;
  ASSERT_EQ(runSnapshotCommand({"--root", root.string()}, again, againErr), 0);
  EXPECT_TRUE(Json::parse(again.str())["positions"].empty());

  // The folder carries the repository's demo pipeline, which runs there as the window starts it
  // (from the project folder) and leaves a successful seven-step status.
  for (const char* name : {"refresh_full_pipeline.py", "make_demo_project.py"}) {
    std::ifstream copied(root / "scripts" / name), original(fs::path(ZORVANE_SOURCE_DIR "/scripts") / name);
    std::ostringstream copiedText, originalText;
    copiedText << copied.rdbuf();
    originalText << original.rdbuf();
    EXPECT_FALSE(originalText.str().empty()) << name;
    EXPECT_EQ(copiedText.str(), originalText.str()) << name;
  }
  const std::string refresh = "cd '" + root.string() +
                              "' && python3 scripts/refresh_full_pipeline.py --step-seconds 0 "
                              ">/dev/null 2>&1";
  ASSERT_EQ(std::system(refresh.c_str()), 0) << refresh;
  std::ostringstream refreshed, refreshedErr;
  ASSERT_EQ(runSnapshotCommand({"--root", root.string()}, refreshed, refreshedErr), 0);
  const Json afterRefresh = Json::parse(refreshed.str());
  EXPECT_EQ(afterRefresh["pipeline"]["summary"], "刷新正常");
  EXPECT_EQ(afterRefresh["pipeline"]["steps"].size(), 7u);

  fs::remove_all(root);
}

}  // namespace
}  // namespace zorvane::cli
