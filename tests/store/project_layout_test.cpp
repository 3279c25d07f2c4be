/*
 * Checks that ProjectLayout builds every project path by joining the given root text and a fixed
 * relative suffix, with no normalising of any kind. It also checks that a repository hands its
 * root to its layout as given. The second test writes through the repository and PipelineStop,
 * then finds each file at the layout's path, so the stores and the layout agree on where files
 * live.
 */
#include "store/project_layout.h"

#include "store/pipeline_stop.h"
#include "store/stock_report_repository.h"
#include "store_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace zorvane::store {
namespace {

using testing::TempFolder;

// Every file of a project folder, where the layout puts it under a root.
TEST(ProjectLayout, EachFileLivesAtItsPathUnderTheRoot) {
  // Each case pairs a label with a pointer to a ProjectLayout getter and the suffix that getter
  // must append; the label only appears in failure messages.
  const struct {
    const char* name;
    std::string (ProjectLayout::*path)() const;
    const char* relative;
  } cases[] = {
      {"latest reports", &ProjectLayout::latestDir, "/reports/latest"},
      {"pipeline stage", &ProjectLayout::stageDir, "/.pipeline-stage"},
      {"shadow report", &ProjectLayout::shadowReportPath, "/reports/latest/market_scan_shadow.json"},
      {"terminal report", &ProjectLayout::terminalReportPath,
       "/reports/latest/stock_terminal.latest.json"},
      {"staged candidates", &ProjectLayout::fusedCandidatesPath,
       "/.pipeline-stage/data-cache/candidates/fused_candidates.json"},
      {"pipeline status", &ProjectLayout::pipelineStatusPath, "/reports/latest/pipeline_status.json"},
      {"effectiveness report", &ProjectLayout::effectivenessReportPath,
       "/reports/latest/recommendation_effectiveness.json"},
      {"shadow history", &ProjectLayout::shadowHistoryPath,
       "/data-cache/market-scan-shadow/recommendations.jsonl"},
      {"positions", &ProjectLayout::manualPositionsPath,
       "/data-cache/manual-trading/manual_positions.json"},
      {"settings", &ProjectLayout::appSettingsPath, "/data-cache/app/user_accounts.json"},
      {"pipeline stop note", &ProjectLayout::pipelineStopPath, "/data-cache/app/pipeline_stop.json"},
      {"exports", &ProjectLayout::exportsDir, "/data-cache/app/exports"},
      {"backups", &ProjectLayout::backupsDir, "/data-cache/app/backups"},
  };
  for (const auto& c : cases) {
    // Four roots: plain absolute, trailing slash (kept, giving '/p//reports/latest'), empty
    // (giving the absolute-looking '/reports/latest') and relative with non-ASCII text. All four
    // prove no normalising takes place.
    for (const char* root : {"/p", "/p/", "", "relative/项目"}) {
      EXPECT_EQ((ProjectLayout(root).*c.path)(), std::string(root) + c.relative)
          << c.name << " under '" << root << "'";
    }
  }
  // The repository passes its root to its layout unchanged, trailing slash included.
  EXPECT_EQ(StockReportRepository("/p/").layout().root(), "/p/");
}

// The stores write where the layout says: a position, the settings and the stop note land in
// the layout's files.
TEST(ProjectLayout, TheStoresWriteItsFiles) {
  TempFolder folder;
  const StockReportRepository repository(folder.path());
  const ProjectLayout& layout = repository.layout();
  HoldingRow position;
  position.code = "600519";
  repository.upsertHolding(position);
  // The watchlist item goes into the settings file, so this upsert is what creates
  // appSettingsPath.
  repository.upsertWatchlistItem(WatchlistItem{"600519", "贵州茅台", ""});
  // The stop note is written through PipelineStop from the folder path, not through the
  // repository, so the loop below also shows that PipelineStop derives the same path as the
  // layout.
  PipelineStop::record(folder.path(), "程序退出", _timeFromEpoch(1782700000));
  for (const std::string& file :
       {layout.manualPositionsPath(), layout.appSettingsPath(), layout.pipelineStopPath()}) {
    // is_regular_file also rules out a folder created at the path in place of a file.
    EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
  }
  // Reading the note back shows the file is one PipelineStop can parse, not just a file at the
  // right place.
  EXPECT_TRUE(PipelineStop::read(folder.path()).has_value());
}

}  // namespace
}  // namespace zorvane::store
