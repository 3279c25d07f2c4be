/*
 * Exercises SnapshotLoader, which builds a shared, immutable DashboardSnapshot from the files
 * under one root. The shadow report is required and read first. Every other file is optional: when
 * it is absent its part is empty, but when it is present and cannot be decoded the load throws a
 * ReportError naming that path. The tests pin which file feeds each field, how the injected clock
 * decides whether staged candidates count as today's, how the settings' round-trip cost reaches
 * the skill figures, and that each load rereads the disk.
 */
#include "effectiveness/effectiveness_stats.h"
#include "snapshot/dashboard_snapshot.h"
#include "snapshot/snapshot_loader.h"
#include "store/report_error.h"
#include "store/stock_report_repository.h"
#include "store/store_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace zorvane::snapshot {
namespace {

using store::AppAccount;
using store::AppSettings;
using store::Json;
using store::PipelineStatus;
using store::ReportError;
using store::StockReportRepository;
using store::WatchlistItem;
using store::testing::localTime;
using store::testing::pinnedClock;
using store::testing::TempFolder;

// Path of the required report, relative to the temporary root.
const char* const kShadow = "/reports/latest/market_scan_shadow.json";

// Pins the clock so loadedAt and the date comparisons against staged files do not depend on when
// the test runs.
std::shared_ptr<const DashboardSnapshot> loadFrom(const TempFolder& folder) {
  return SnapshotLoader(folder.path()).load(pinnedClock());
}

// The load must fail on the missing shadow report before it touches the broken accounts file.
// Otherwise the error would be a Format error naming the wrong path.
TEST(SnapshotLoad, MissingShadowReportFailsWithItsPath) {
  TempFolder folder;
  // Other files do not help: the shadow report is read first.
  folder.write("/data-cache/app/user_accounts.json", "not json");
  try {
    loadFrom(folder);
    FAIL() << "expected a failure";
  } catch (const ReportError& error) {
    // A missing required file is a FileSystem error with the not-found message, not a Format
    // error.
    EXPECT_EQ(error.kind(), ReportError::Kind::FileSystem);
    EXPECT_EQ(error.message(), "未找到报告文件");
    EXPECT_EQ(error.path(), folder.path() + "/reports/latest/market_scan_shadow.json");
  }
}

// With only the shadow report present, every other field must equal its own type's empty value, so
// an absent optional file is never an error.
TEST(SnapshotLoad, OnlyTheShadowReportGivesEmptyPartsEverywhereElse) {
  TempFolder folder;
  // The row with an empty code is dropped. The other two keep their order, so a row with only a
  // code still loads.
  folder.write(kShadow, R"({"date": "2026-05-08", "generated_at": "2026-05-08T09:35:00",
    "top_rows": [{"code": "600519", "name": "贵州茅台", "price": 1500}, {"code": ""},
                 {"code": "000001"}]})");
  const auto snapshot = loadFrom(folder);
  EXPECT_EQ(snapshot->root, folder.path());
  // With neither staged candidates nor a terminal report, the formal time is the "-" placeholder.
  EXPECT_EQ(snapshot->formalGeneratedAt, "-");
  ASSERT_EQ(snapshot->shadowRows.size(), 2u);
  EXPECT_EQ(snapshot->shadowRows[0].code, "600519");
  EXPECT_EQ(snapshot->shadowRows[0].price, 1500);
  EXPECT_EQ(snapshot->shadowRows[1].code, "000001");
  EXPECT_EQ(snapshot->reportDate, "2026-05-08");
  EXPECT_EQ(snapshot->generatedAt, "2026-05-08T09:35:00");
  EXPECT_TRUE(snapshot->positions.empty());
  EXPECT_EQ(snapshot->settings, AppSettings::empty());
  // An absent status file gives a default PipelineStatus, whose status text is unknown.
  EXPECT_EQ(snapshot->pipeline, PipelineStatus{});
  EXPECT_EQ(snapshot->pipeline.status, "unknown");
  EXPECT_EQ(snapshot->effectiveness, effectiveness::EffectivenessStats::fromJson(Json::object()));
  EXPECT_EQ(snapshot->effectiveness.label, "影子总体");
  // loadedAt comes from the injected clock, so a pinned clock makes it comparable.
  EXPECT_EQ(snapshot->loadedAt, pinnedClock()());
}

// A shadow report that decodes but has the wrong shape still loads. It gives no rows and
// placeholder dates instead of failing.
TEST(SnapshotLoad, ShadowReportOfWrongShapeLoadsWithoutRows) {
  TempFolder folder;
  // First a top-level array, then an object whose top_rows is an object. A blank date and a null
  // generated_at both fall back to "-".
  for (const char* text : {"[{\"code\": \"600519\"}]", R"({"top_rows": {"code": "600519"},
      "date": " ", "generated_at": null})"}) {
    folder.write(kShadow, text);
    const auto snapshot = loadFrom(folder);
    EXPECT_TRUE(snapshot->shadowRows.empty()) << text;
    EXPECT_EQ(snapshot->reportDate, "-") << text;
    EXPECT_EQ(snapshot->generatedAt, "-") << text;
  }
}

// Writes one file of each kind and checks that each one reaches the field it feeds.
TEST(SnapshotLoad, EveryFileLandsInItsField) {
  TempFolder folder;
  // This report has no generated_at, which is why the snapshot's generatedAt below stays "-" even
  // though other files carry times.
  folder.write(kShadow, R"({"date": "2026-05-08", "top_rows": [{"code": "600519"}]})");
  folder.write("/.pipeline-stage/data-cache/candidates/fused_candidates.json",
               R"({"date": "2026-05-08", "official_focus_list": [{"code": "600519"}],
                   "generated_at": "2026-05-08T09:00:00"})");
  folder.write("/reports/latest/stock_terminal.latest.json",
               R"({"generated_at": "2026-05-07T15:30:00"})");
  folder.write("/data-cache/manual-trading/manual_positions.json",
               R"({"positions": [{"code": "600519", "buy_price": 1480}, {"code": "000001",
                   "side": "CLOSED"}]})");
  folder.write("/data-cache/app/user_accounts.json",
               R"({"active_account_id": "b", "accounts": [{"id": "a"}, {"id": "b", "name": "乙"}],
                   "config": {"default_shadow_limit": 20}})");
  folder.write("/reports/latest/pipeline_status.json",
               R"({"status": "running", "current_step": "scan",
                   "steps": [{"name": "scan", "status": "running"}]})");
  folder.write("/reports/latest/recommendation_effectiveness.json",
               R"({"generated_at": "2026-05-01T00:00:00"})");
  // A single history line, which alone is enough to switch the effectiveness figures from the
  // summary report to the history.
  folder.write("/data-cache/market-scan-shadow/recommendations.jsonl",
               "{\"trade_date\": \"2026-05-06\", \"rank\": 1, \"code\": \"600519\","
               " \"created_at\": \"2026-05-06T09:00:00\"}\n");

  const auto snapshot = loadFrom(folder);
  // The staged candidates are dated today by the injected clock, so they win.
  EXPECT_EQ(snapshot->formalGeneratedAt, "2026-05-08T09:00:00");
  ASSERT_EQ(snapshot->positions.size(), 2u);
  EXPECT_EQ(snapshot->positions[0].buyPrice, 1480);
  // The second position is read as closed because its side is CLOSED.
  EXPECT_TRUE(snapshot->positions[1].isClosed());
  EXPECT_EQ(snapshot->settings.activeAccountId, "b");
  // The active account is looked up by active_account_id, here the second of two accounts.
  EXPECT_EQ(snapshot->activeAccount().name, "乙");
  EXPECT_EQ(snapshot->settings.config.defaultShadowLimit, 20);
  EXPECT_EQ(snapshot->pipeline.status, "running");
  EXPECT_EQ(snapshot->pipeline.failedCount, 1);
  EXPECT_EQ(snapshot->pipeline.steps.size(), 1u);
  // Usable history wins over the summary report.
  EXPECT_EQ(snapshot->effectiveness.label, "影子Top10");
  // One history line gives a sample count of one.
  EXPECT_EQ(snapshot->effectiveness.sampleCount, 1);
  EXPECT_EQ(snapshot->generatedAt, "-");

  // A day later the staged file is stale and the terminal report's time is used.
  const auto nextDay =
      SnapshotLoader(folder.path()).load(store::testing::fixedClock(localTime(2026, 5, 9, 9, 0, 0)));
  // The same files loaded one day later by the clock: the staged candidates are no longer today's,
  // so the terminal report's time takes their place.
  EXPECT_EQ(nextDay->formalGeneratedAt, "2026-05-07T15:30:00");
}

// The net figures pay the cost the settings name, read again on every load; the summary report
// has no skill figures.
TEST(SnapshotLoad, SkillPaysTheCostOfTheSettings) {
  // A summary report alone gives no skill figures; only history lines produce them.
  TempFolder folder;
  folder.write(kShadow, R"({"date": "2026-05-08"})");
  folder.write("/reports/latest/recommendation_effectiveness.json", R"({"generated_at": "x"})");
  EXPECT_FALSE(loadFrom(folder)->skill().has_value());

  // Three lines on one trade date, ranks 1 to 3, whose 1-day return_pct equals the rank. The gross
  // average is 2, so a cost of 1.5 leaves a net of 0.5.
  std::string history;
  for (int rank = 1; rank <= 3; ++rank) {
    history += R"({"trade_date": "2026-05-06", "rank": )" + std::to_string(rank) +
               R"(, "code": "c)" + std::to_string(rank) +
               R"(", "outcomes": {"1d": {"return_pct": )" + std::to_string(rank) + "}}}\n";
  }
  folder.write("/data-cache/market-scan-shadow/recommendations.jsonl", history);
  struct Case {
    const char* config;
    double cost;
  };
  // A cost given as text falls back to 0.2, the same as a config with no cost at all.
  const Case cases[] = {
      {R"({"round_trip_cost_pct": 1.5})", 1.5},
      {R"({"round_trip_cost_pct": "x"})", 0.2},
      {R"({})", 0.2},
  };
  // One loader serves all cases; only the accounts file changes between loads, which shows that
  // the settings are reread each time.
  const SnapshotLoader loader(folder.path());
  for (const Case& c : cases) {
    // Each case rewrites the accounts file with one account and the case's config object.
    folder.write("/data-cache/app/user_accounts.json",
                 std::string(R"({"accounts": [{"id": "a"}], "config": )") + c.config + "}");
    const auto snapshot = loader.load(pinnedClock());
    ASSERT_TRUE(snapshot->skill().has_value()) << c.config;
    // The skill figures and the settings must report the same cost, including the fallback.
    EXPECT_EQ(snapshot->skill()->costPct, c.cost) << c.config;
    EXPECT_EQ(snapshot->settings.config.roundTripCostPct, c.cost) << c.config;
    // Returns 1, 2, 3 less the cost.
    EXPECT_DOUBLE_EQ(snapshot->skill()->netPeriods[0].net.avgReturn, 2 - c.cost) << c.config;
  }
}

// Changing the shadow report on disk and writing through the loader's repository between two loads
// must show up only in the second snapshot; the first keeps what it read.
TEST(SnapshotLoad, ReadsEveryFileAgainOnEveryLoad) {
  TempFolder folder;
  folder.write(kShadow, R"({"date": "2026-05-07"})");
  const SnapshotLoader loader(folder.path());
  const auto first = loader.load(pinnedClock());
  folder.write(kShadow, R"({"date": "2026-05-08"})");
  // The watchlist is written to disk by the repository and is seen by the next load, not by the
  // snapshot already taken.
  loader.repository().upsertWatchlistItem(WatchlistItem{"600519", "贵州茅台", ""});
  const auto second = loader.load(pinnedClock());
  EXPECT_EQ(first->reportDate, "2026-05-07");
  EXPECT_TRUE(first->activeAccount().watchlist.empty());
  EXPECT_EQ(second->reportDate, "2026-05-08");
  EXPECT_EQ(second->activeAccount().watchlist.size(), 1u);
}

// An optional file that exists but cannot be decoded fails the load and names itself; the
// first such file in reading order is the one reported.
TEST(SnapshotLoad, UndecodableOptionalFilesFailTheLoad) {
  // Each optional file is tried alone, in its own folder, with a valid shadow report, so any
  // failure can only come from that file.
  const char* const optionalFiles[] = {
      "/.pipeline-stage/data-cache/candidates/fused_candidates.json",
      "/data-cache/manual-trading/manual_positions.json",
      "/data-cache/app/user_accounts.json",
      "/reports/latest/pipeline_status.json",
      "/reports/latest/recommendation_effectiveness.json",
  };
  for (const char* file : optionalFiles) {
    TempFolder folder;
    folder.write(kShadow, "{}");
    folder.write(file, "");  // zero bytes is not valid JSON
    try {
      loadFrom(folder);
      ADD_FAILURE() << file << ": expected a failure";
    } catch (const ReportError& error) {
      // An undecodable optional file is a Format error, unlike the FileSystem error for a missing
      // required one.
      EXPECT_EQ(error.kind(), ReportError::Kind::Format) << file;
      EXPECT_EQ(error.path(), folder.path() + file);
    }
  }

  // Three broken files at once. The positions file is the one named, so it is read before the
  // accounts file and the status file.
  TempFolder folder;
  folder.write(kShadow, "{}");
  folder.write("/data-cache/app/user_accounts.json", "{");
  folder.write("/reports/latest/pipeline_status.json", "{");
  folder.write("/data-cache/manual-trading/manual_positions.json", "[1,");
  try {
    loadFrom(folder);
    ADD_FAILURE() << "expected a failure";
  } catch (const ReportError& error) {
    // Only the path is checked here; which files were broken does not change the kind.
    EXPECT_EQ(error.path(), folder.path() + "/data-cache/manual-trading/manual_positions.json");
  }
}

// A valid first line does not save the load: the second line does not decode, and the whole load
// throws.
TEST(SnapshotLoad, HistoryLineThatIsNotJsonFailsTheLoad) {
  TempFolder folder;
  folder.write(kShadow, "{}");
  folder.write("/data-cache/market-scan-shadow/recommendations.jsonl",
               "{\"trade_date\": \"2026-05-06\", \"rank\": 1}\n{\"rank\": tru}\n");
  EXPECT_THROW(loadFrom(folder), ReportError);
}

// The placeholder snapshot used before any load: default root, "-" dates, empty parts and the
// clock's time.
TEST(DashboardSnapshotEmpty, IsThePlaceholderAtTheDefaultRoot) {
  const DashboardSnapshot empty = DashboardSnapshot::empty(pinnedClock());
  // The placeholder sits at the repository's default root, not at any test folder.
  EXPECT_EQ(empty.root, StockReportRepository::defaultRoot());
  EXPECT_EQ(empty.formalGeneratedAt, "-");
  EXPECT_EQ(empty.reportDate, "-");
  EXPECT_EQ(empty.generatedAt, "-");
  EXPECT_TRUE(empty.shadowRows.empty());
  EXPECT_TRUE(empty.positions.empty());
  EXPECT_EQ(empty.settings, AppSettings::empty());
  EXPECT_EQ(empty.pipeline.status, "unknown");
  EXPECT_EQ(empty.effectiveness, effectiveness::EffectivenessStats::empty());
  EXPECT_EQ(empty.loadedAt, pinnedClock()());
  // With no accounts loaded, activeAccount falls back to the default account.
  EXPECT_EQ(empty.activeAccount(), AppAccount::defaultAccount());
}

}  // namespace
}  // namespace zorvane::snapshot
