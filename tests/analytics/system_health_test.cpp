/*
 * Tests the snapshot health helpers. It checks report age and staleness from the generated time,
 * market state and A-share trading windows from the clock, per-file data-source health from file
 * modification times, and the ordered list of system issues. Times come from localTime and a fixed
 * clock, so results don't depend on when the test runs. The data-source tests write real files
 * under a per-test temporary folder and set their times with utimensat.
 */
#include "analytics/system_health.h"

#include "analytics/data_source_health_row.h"
#include "analytics_fixtures.h"
#include "store/text_formats.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zorvane::analytics {
namespace {

using namespace std::chrono_literals;
using testing::fixedClock;
using testing::localTime;
using testing::shadowRow;
using testing::snapshotAt;

// The load time for most cases is Friday 10:15:30 local time, matching the fixture's default
// snapshot.
const store::TimePoint loaded = localTime(2026, 5, 8, 10, 15, 30);

// Builds a snapshot whose generatedAt text lies age before its load time, so age is the only input
// that varies.
snapshot::DashboardSnapshot generatedBefore(store::TimePoint::duration age) {
  auto snapshot = snapshotAt(loaded);
  snapshot.generatedAt = store::isoTimeText(loaded - age);
  return snapshot;
}

// Ages are truncated to whole minutes, hours or days, so 59s is still "just now" and 49h is 2
// days. A negative age, from a report stamped in the future, also reads as "just now". Staleness
// begins at exactly 30 minutes.
TEST(ReportAgeTest, LabelsAndStalenessByWholeUnits) {
  const struct {
    store::TimePoint::duration age;
    const char* label;
    bool stale;
  } cases[] = {
      {0s, "刚刚更新", false},
      {59s, "刚刚更新", false},
      {-2h, "刚刚更新", false},
      {60s, "1分钟前", false},
      {29min + 59s, "29分钟前", false},
      {30min, "30分钟前", true},
      {59min, "59分钟前", true},
      {60min, "1小时前", true},
      {23h + 59min, "23小时前", true},
      {24h, "1天前", true},
      {49h, "2天前", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const auto snapshot = generatedBefore(c.age);
    EXPECT_EQ(reportAgeLabel(snapshot), c.label);
    EXPECT_EQ(reportStale(snapshot), c.stale);
  }
}

TEST(ReportAgeTest, FallsBackToTheFormalTimeOnlyForThePlaceholder) {
  auto snapshot = snapshotAt(loaded);
  // An empty snapshot has no generated time: its age is unknown, it is not stale, and it displays
  // "-".
  EXPECT_FALSE(dataGeneratedAt(snapshot).has_value());
  EXPECT_EQ(reportAgeLabel(snapshot), "报告时间未知");
  EXPECT_FALSE(reportStale(snapshot));
  EXPECT_EQ(displayDataTime(snapshot), "-");

  // The formal time is used only while generatedAt is empty. One hour before load gives 1小时前,
  // shown to the minute.
  snapshot.formalGeneratedAt = "2026-05-08 09:15:30";
  EXPECT_EQ(reportAgeLabel(snapshot), "1小时前");
  EXPECT_EQ(displayDataTime(snapshot), "2026-05-08 09:15");
  ASSERT_TRUE(dataGeneratedAt(snapshot).has_value());
  EXPECT_EQ(*dataGeneratedAt(snapshot), localTime(2026, 5, 8, 9, 15, 30));

  // A shadow time that does not parse is still the source (no fallback).
  snapshot.generatedAt = "bad time";
  // A set but unparsable generatedAt is displayed as written and gives an unknown age. The formal
  // time is not consulted.
  EXPECT_FALSE(dataGeneratedAt(snapshot).has_value());
  EXPECT_EQ(displayDataTime(snapshot), "bad time");
  EXPECT_EQ(reportAgeLabel(snapshot), "报告时间未知");

  snapshot.generatedAt = "2024-05-06 14:35:12";
  EXPECT_EQ(displayDataTime(snapshot), "2024-05-06 14:35");
  // From 2024-05-06 14:35:12 to 2026-05-06 is 730 days. The load at 2026-05-08 10:15:30 adds one
  // more whole day plus about 19h40m, giving 731 whole days.
  EXPECT_EQ(reportAgeLabel(snapshot), "731天前");
}

// Market state uses only the snapshot's clock. 9:30:00 through 15:00:59 reads as open, even at
// 12:15 and on Saturday the 9th, unlike the trading-time check below.
TEST(MarketStateTest, LooksAtTheClockOnly) {
  const struct {
    int day, hour, minute, second;
    const char* state;
  } cases[] = {
      {8, 9, 29, 59, "A股休市"},   {8, 9, 30, 0, "A股开盘中"},  {8, 12, 15, 0, "A股开盘中"},
      {9, 12, 15, 0, "A股开盘中"}, {8, 15, 0, 59, "A股开盘中"}, {8, 15, 1, 0, "A股休市"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(marketState(snapshotAt(localTime(2026, 5, c.day, c.hour, c.minute, c.second))),
              c.state)
        << c.day << " " << c.hour << ":" << c.minute;
  }
}

// Trading time covers Monday 4th through Friday 8th only. The windows are 9:30–11:30 and
// 13:00–15:00, each end minute included to its last second. The 9th and 10th are the weekend.
TEST(TradingTimeTest, WeekdaySessionsWithWholeEndMinutes) {
  const struct {
    int day, hour, minute, second;
    bool trading;
  } cases[] = {
      {4, 9, 29, 59, false}, {4, 9, 30, 0, true},  {4, 11, 30, 59, true}, {4, 11, 31, 0, false},
      {4, 12, 59, 0, false}, {4, 13, 0, 0, true},  {4, 15, 0, 59, true},  {4, 15, 1, 0, false},
      {8, 10, 0, 0, true},   {9, 10, 0, 0, false}, {10, 10, 0, 0, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(_isAshareTradingTime(localTime(2026, 5, c.day, c.hour, c.minute, c.second)),
              c.trading)
        << "May " << c.day << " " << c.hour << ":" << c.minute << ":" << c.second;
  }
}

// Each test gets its own folder named by process id and test name. The folder is removed before
// and after the test, so files left by an earlier run can't leak in.
class DataSourceHealthTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() /
            ("zorvane-health-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  std::string touch(const std::string& relative, store::TimePoint modified) {
    // relative must start with '/'. Dropping that character makes the path join under root_
    // instead of replacing it.
    const auto path = root_ / relative.substr(1);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << "{}";
    // modified is cast to system_clock's duration before conversion to file_clock, which sets the
    // file's modification time.
    std::filesystem::last_write_time(
        path, std::chrono::file_clock::from_sys(
                  std::chrono::time_point_cast<std::chrono::system_clock::duration>(modified)));
    return path.string();
  }

  std::filesystem::path root_;
};

// A file time far beyond the clock is still read back and shown to the minute. Against a clock in
// 2026 the file counts as normal, not stale.
TEST_F(DataSourceHealthTest, ModificationTimesFarFromNowAreShownAsTheyAre) {
  const auto path = root_ / "far.json";
  std::ofstream(path) << "{}";
  // 2300-01-01 12:00 local time, beyond the system clock's own nanosecond range.
  std::tm parts{};
  parts.tm_year = 2300 - 1900;
  parts.tm_mday = 1;
  parts.tm_hour = 12;
  parts.tm_isdst = -1;
  // mktime reads parts as local time, and tm_isdst −1 lets the library decide DST. Both the access
  // time and the modification time are set.
  const struct timespec times[2] = {{std::mktime(&parts), 0}, {std::mktime(&parts), 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);

  const auto row = DataSourceHealthRow::fromPath("far", path.string(), false);
  ASSERT_TRUE(row.modifiedAt.has_value());
  EXPECT_EQ(row.modifiedText(), "2300-01-01 12:00");
  EXPECT_EQ(row.statusLabel(fixedClock(localTime(2026, 5, 8, 14, 35, 12))), "正常");
}

TEST_F(DataSourceHealthTest, FileTimesAreKeptInWholeMicrosecondsTowardThePast) {
  // Written 24 hours minus 500 ns before the clock: in microseconds that is 24 hours, stale.
  const auto now = localTime(2026, 5, 8, 14, 35, 12);
  const auto path = root_ / "edge.json";
  std::ofstream(path) << "{}";
  // written is 500 ns after now − 24h. It is split into whole epoch seconds and the nanosecond
  // remainder so utimensat can set it exactly.
  const store::TimePoint written = now - 24h + 500ns;
  const std::int64_t seconds = store::_epochSeconds(written);
  const auto nanos =
      static_cast<long>((written - store::_timeFromEpoch(seconds)).count());
  const struct timespec times[2] = {{seconds, nanos}, {seconds, nanos}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);

  const auto row = DataSourceHealthRow::fromPath("edge", path.string(), false);
  ASSERT_TRUE(row.modifiedAt.has_value());
  // The stored time drops the 500 ns by truncating to whole microseconds toward the past. The file
  // is therefore exactly 24h old and stale; against a clock 1 µs earlier it is under 24h and
  // normal.
  EXPECT_EQ(*row.modifiedAt, now - 24h);
  EXPECT_EQ(row.statusLabel(fixedClock(now)), "可能过期");
  EXPECT_EQ(row.statusLabel(fixedClock(now - 1us)), "正常");

  // Before 1970 the rounding still goes toward the past.
  EXPECT_EQ(store::_fileTime(-1, 999'999'999), store::_timeFromEpoch(-1, 999'999'000));
  EXPECT_EQ(store::_fileTime(5, 1'999), store::_timeFromEpoch(5, 1'000));
}

TEST_F(DataSourceHealthTest, SevenFilesInFixedOrderWithTheirStates) {
  const auto now = localTime(2026, 5, 8, 14, 35, 12);
  const auto clock = fixedClock(now);
  // 23h59m old reads as normal; the file below, at 24h old, reads as possibly stale.
  touch("/reports/latest/market_scan_shadow.json", now - (23h + 59min));
  touch("/reports/latest/pipeline_status.json", now - 24h);
  // The 999999 µs survive the round trip, as the isoTimeText check below shows.
  touch("/data-cache/app/user_accounts.json", localTime(2024, 5, 6, 14, 35, 12) + 999999us);
  // A directory where a file is expected counts as missing.
  std::filesystem::create_directories(root_ / "reports/latest/stock_terminal.latest.json");

  auto snapshot = snapshotAt(now);
  snapshot.root = root_.string();
  const auto rows = dataSourceHealthRows(snapshot);
  ASSERT_EQ(rows.size(), 7u);

  const char* labels[] = {"影子推荐报告", "终端报告", "刷新状态", "有效性报告",
                          "影子推荐历史", "手工持仓", "用户设置"};
  const char* paths[] = {"/reports/latest/market_scan_shadow.json",
                         "/reports/latest/stock_terminal.latest.json",
                         "/reports/latest/pipeline_status.json",
                         "/reports/latest/recommendation_effectiveness.json",
                         "/data-cache/market-scan-shadow/recommendations.jsonl",
                         "/data-cache/manual-trading/manual_positions.json",
                         "/data-cache/app/user_accounts.json"};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(rows[i].label, labels[i]);
    EXPECT_EQ(rows[i].path, root_.string() + paths[i]);
    // Only the last two sources, manual positions and user settings, are optional.
    EXPECT_EQ(rows[i].optional, i >= 5);
  }

  EXPECT_TRUE(rows[0].exists);
  EXPECT_FALSE(rows[0].stale(clock));
  EXPECT_EQ(rows[0].statusLabel(clock), "正常");
  EXPECT_EQ(rows[0].tone(clock), store::Tone::positive);
  // The time is shown in local time to the minute: 14:35:12 − 23h59m = 2026-05-07 14:36:12, shown
  // as 14:36.
  EXPECT_EQ(rows[0].modifiedText(), "2026-05-07 14:36");

  EXPECT_FALSE(rows[1].exists);
  EXPECT_FALSE(rows[1].modifiedAt.has_value());
  EXPECT_EQ(rows[1].modifiedText(), "-");
  EXPECT_EQ(rows[1].statusLabel(clock), "缺失");
  EXPECT_EQ(rows[1].tone(clock), store::Tone::negative);

  EXPECT_TRUE(rows[2].stale(clock));
  EXPECT_EQ(rows[2].statusLabel(clock), "可能过期");
  EXPECT_EQ(rows[2].tone(clock), store::Tone::caution);

  // A missing optional file is caution rather than negative, and a missing file is never stale.
  EXPECT_EQ(rows[5].statusLabel(clock), "可选缺失");
  EXPECT_EQ(rows[5].tone(clock), store::Tone::caution);
  EXPECT_FALSE(rows[5].stale(clock));

  ASSERT_TRUE(rows[6].modifiedAt.has_value());
  EXPECT_EQ(store::isoTimeText(*rows[6].modifiedAt), "2024-05-06T14:35:12.999999");
  EXPECT_EQ(rows[6].modifiedText(), "2024-05-06 14:35");
  // Staleness compares with the clock, not with the snapshot's load time.
  EXPECT_FALSE(rows[6].stale(fixedClock(localTime(2024, 5, 7, 14, 35, 0))));
  EXPECT_TRUE(rows[6].stale(clock));
}

TEST(SystemIssuesTest, AllClearForAHealthySnapshot) {
  // One in-zone row, pipeline status "ok", a 5-minute-old report and one effectiveness record pass
  // every check, leaving a single info issue.
  auto snapshot = generatedBefore(5min);
  snapshot.shadowRows = {shadowRow("600519", 10, 10)};
  snapshot.pipeline.status = "ok";
  snapshot.effectiveness.recentRecords.resize(1);
  const auto issues = systemIssues(snapshot);
  ASSERT_EQ(issues.size(), 1u);
  EXPECT_EQ(issues[0].level, IssueLevel::info);
  EXPECT_EQ(issues[0].title, "系统状态正常");
  EXPECT_FALSE(issues[0].detail.empty());
}

TEST(SystemIssuesTest, ProblemsInFixedOrder) {
  // An otherwise empty snapshot generated two hours before load raises four issues in fixed order:
  // empty pool, unknown pipeline status, stale report and no review samples.
  auto snapshot = generatedBefore(2h);
  snapshot.generatedAt = "2026-05-08T08:15:30";
  const auto issues = systemIssues(snapshot);
  ASSERT_EQ(issues.size(), 4u);
  EXPECT_EQ(issues[0], (SystemIssue{IssueLevel::error, "影子池为空",
                                    "未读取到 market_scan_shadow.json 的 top_rows。"}));
  EXPECT_EQ(issues[1], (SystemIssue{IssueLevel::error, "刷新状态异常", "状态未知"}));
  EXPECT_EQ(issues[2], (SystemIssue{IssueLevel::warning, "报告可能过期",
                                    "最新报告生成于 2026-05-08 08:15，距当前约 2小时前。"}));
  EXPECT_EQ(issues[3], (SystemIssue{IssueLevel::warning, "复盘样本为空",
                                    "recommendations.jsonl 暂无可用闭合样本。"}));

  // A failed status shows lastError when present, else a generic text. A status of "running"
  // raises no pipeline issue at all.
  snapshot.pipeline.status = "failed";
  snapshot.pipeline.lastError = "step 影子评分 exited with 1";
  EXPECT_EQ(systemIssues(snapshot)[1].detail, "step 影子评分 exited with 1");
  snapshot.pipeline.lastError.clear();
  EXPECT_EQ(systemIssues(snapshot)[1].detail, "刷新异常");
  snapshot.pipeline.status = "running";
  EXPECT_EQ(systemIssues(snapshot).size(), 3u);
}

TEST(SystemIssuesTest, LevelNames) {
  EXPECT_EQ(issueLevelName(IssueLevel::info), "info");
  EXPECT_EQ(issueLevelName(IssueLevel::warning), "warning");
  EXPECT_EQ(issueLevelName(IssueLevel::error), "error");
  // IssueLevel orders by severity, so levels can be compared.
  EXPECT_LT(IssueLevel::info, IssueLevel::warning);
  EXPECT_LT(IssueLevel::warning, IssueLevel::error);
}

}  // namespace
}  // namespace zorvane::analytics
