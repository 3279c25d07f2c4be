/*
 * Tests how shadow rows are read from JSON and how the formal report time is chosen.
 * ShadowRow::fromJson is checked on full, empty, non-object and malformed input, and on which
 * fallback key fills the score and the entry target. _parseShadowRows is checked for row order,
 * blank codes and non-list input. FormalReportTest pins the process zone to Shanghai and a fixed
 * now, writes the fused candidates file and the terminal report under a per-test temporary root,
 * and calls _loadFormalRows through load() with a clock that returns that now. Within a test each
 * write replaces the earlier file, so one root serves several cases in turn.
 */
#include "store/shadow_row.h"

#include "store/formal_report.h"
#include "store/report_error.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace zorvane::store {
namespace {

namespace fs = std::filesystem;

// Keeps only the codes, in row order, so that a whole parse result can be compared with a single
// vector.
std::vector<std::string> _codes(const std::vector<ShadowRow>& rows) {
  std::vector<std::string> codes;
  for (const auto& row : rows) codes.push_back(row.code);
  return codes;
}

TEST(ShadowRow, ReadsEveryFieldFromAFullRow) {
  const Json object = Json::parse(R"({
    "code": "600519", "name": "贵州茅台", "shadow_rank_score": 88.5, "scan_score": 12,
    "price": "1688.00", "pct_chg": -1.25,
    "shadow_entry_plan": {"entry_target": 1650.5, "entry_high": 1700,
                          "no_chase_above": 1720, "invalid_below": "1600"},
    "evidence_quality": {"level": " medium "},
    "anomaly_guard": {"flags": ["volume_spike", null, 3]},
    "scan_reasons": ["突破", "放量"]
  })");
  const ShadowRow row = ShadowRow::fromJson(object);
  // The expected row shows the conversions: the string price and invalid_below become numbers, the
  // padded level is trimmed, and the null and numeric flags become their JSON text. entry_high and
  // scan_score are not used, because entry_target and shadow_rank_score are present.
  EXPECT_EQ(row, (ShadowRow{.code = "600519",
                            .name = "贵州茅台",
                            .score = 88.5,
                            .price = 1688.0,
                            .pctChange = -1.25,
                            .entryTarget = 1650.5,
                            .noChaseAbove = 1720,
                            .invalidBelow = 1600,
                            .evidenceLevel = "medium",
                            .flags = {"volume_spike", "null", "3"},
                            .scanReasons = {"突破", "放量"}}));
}

TEST(ShadowRow, FallbacksForMissingAndMalformedValues) {
  const ShadowRow empty = ShadowRow::fromJson(Json::object());
  // An empty object equals a default ShadowRow, so the struct's defaults are the fallbacks
  // themselves: a dash for the name and "unknown" for the evidence level.
  EXPECT_EQ(empty, ShadowRow{});
  EXPECT_EQ(empty.name, "-");
  EXPECT_EQ(empty.evidenceLevel, "unknown");
  // A non-object row reads as an empty one.
  EXPECT_EQ(ShadowRow::fromJson(Json::array({1, 2})), ShadowRow{});
  EXPECT_EQ(ShadowRow::fromJson(Json("600519")), ShadowRow{});

  // Malformed sub-objects make all their fields fall back.
  const ShadowRow malformed = ShadowRow::fromJson(Json::parse(R"({
    "code": 600519, "name": "  ", "shadow_entry_plan": [1650],
    "evidence_quality": "high", "anomaly_guard": {"flags": "a,b"}, "scan_reasons": {"a": 1}
  })"));
  // A numeric code is turned into its text, while a name made only of blanks falls back to the
  // dash.
  EXPECT_EQ(malformed.code, "600519");
  EXPECT_EQ(malformed.name, "-");
  // A list in place of the entry plan, a string for evidence_quality, a string for flags and an
  // object for scan_reasons each give the defaults rather than a partial read.
  EXPECT_EQ(malformed.entryTarget, 0);
  EXPECT_EQ(malformed.evidenceLevel, "unknown");
  EXPECT_TRUE(malformed.flags.empty());
  EXPECT_TRUE(malformed.scanReasons.empty());
}

TEST(ShadowRow, ScoreAndEntryTargetFallBackOnlyWhenAbsentOrNull) {
  const struct {
    const char* json;
    double score;
    double entryTarget;
  } cases[] = {
      {R"({"scan_score": 71.5, "shadow_entry_plan": {"entry_high": 9.9}})", 71.5, 9.9},
      {R"({"shadow_rank_score": null, "scan_score": 71.5,
           "shadow_entry_plan": {"entry_target": null, "entry_high": "9.9"}})", 71.5, 9.9},
      // A present but unreadable value is not replaced by the other key.
      {R"({"shadow_rank_score": "abc", "scan_score": 71.5,
           "shadow_entry_plan": {"entry_target": "", "entry_high": 9.9}})", 0, 0},
      {R"({"shadow_rank_score": 0, "scan_score": 71.5,
           "shadow_entry_plan": {"entry_target": 0, "entry_high": 9.9}})", 0, 0},
      {R"({"shadow_rank_score": " 64 ", "shadow_entry_plan": {"entry_target": true}})", 64, 0},
  };
  // Traced: with no primary key the fallbacks give 71.5 and 9.9, and the string "9.9" is read as a
  // number. A present but unreadable "abc", an empty string or an explicit 0 all count as present
  // and give 0. " 64 " is trimmed to 64, and true is not read as a number.
  for (const auto& c : cases) {
    const ShadowRow row = ShadowRow::fromJson(Json::parse(c.json));
    EXPECT_EQ(row.score, c.score) << c.json;
    EXPECT_EQ(row.entryTarget, c.entryTarget) << c.json;
  }
}

TEST(ParseShadowRows, KeepsOrderDropsBlankCodesKeepsDuplicates) {
  const Json topRows = Json::parse(R"([
    {"code": "000001"}, {"code": "  "}, {"name": "no code"}, null, "600000",
    {"code": 600519}, {"code": "000001", "name": "again"}, {"code": null}, {"code": "300750"}
  ])");
  // Only entries that are objects with a non-blank code survive. The numeric code is kept as text,
  // and the repeated code adds a second row instead of replacing the first, so rows[2] is the
  // later one.
  const auto rows = _parseShadowRows(topRows);
  EXPECT_EQ(_codes(rows), (std::vector<std::string>{"000001", "600519", "000001", "300750"}));
  EXPECT_EQ(rows[2].name, "again");

  // Any top-level value other than an array gives no rows, even an object that would be a valid
  // row on its own.
  for (const char* notAList : {"null", "{}", "{\"code\": \"600519\"}", "\"rows\"", "3"}) {
    EXPECT_TRUE(_parseShadowRows(Json::parse(notAList)).empty()) << notAList;
  }
}

// ---- formal report time ----

class FormalReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The zone is set before anything reads local time, so the loader's today is the Shanghai day,
    // one calendar day after the UTC day of now_.
    setenv("TZ", "Asia/Shanghai", 1);
    tzset();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and the test name keep both parallel test processes and tests within one
    // process apart; any leftovers from an earlier run are removed first.
    root_ = fs::temp_directory_path() /
            ("zorvane-formal-" + std::to_string(::getpid()) + "-" + info->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
    // 2026-05-08 01:30 in Shanghai (still 2026-05-07 in UTC).
    now_ = TimePoint(std::chrono::sys_days(std::chrono::year{2026} / 5 / 7).time_since_epoch() +
                     std::chrono::hours{17} + std::chrono::minutes{30});
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code overload keeps a failed cleanup from throwing out of TearDown.
    fs::remove_all(root_, ec);
  }


  void writeFile(const fs::path& file, const std::string& text) const {
    fs::create_directories(file.parent_path());
    // The ofstream is opened without append, so each write truncates the file and fully replaces
    // what an earlier case wrote.
    std::ofstream(file, std::ios::binary) << text;
  }
  void writeFused(const std::string& text) const {
    writeFile(root_ / ".pipeline-stage/data-cache/candidates/fused_candidates.json", text);
  }
  void writeTerminal(const std::string& text) const {
    writeFile(root_ / "reports/latest/stock_terminal.latest.json", text);
  }
  std::string load() const {
    const TimePoint now = now_;
    // The lambda captures a copy of now_, so every clock call inside the loader sees the same
    // pinned instant.
    return _loadFormalRows(ProjectLayout(root_.string()), [now] { return now; });
  }

  fs::path root_;
  TimePoint now_;
};

TEST_F(FormalReportTest, NoFilesGiveADash) { EXPECT_EQ(load(), "-"); }

TEST_F(FormalReportTest, FusedFileOfTodayWithACodeWins) {
  writeFused(R"({"date": "2026-05-08", "generated_at": " 2026-05-08T01:10:00 ",
                 "official_focus_list": [{"code": ""}, {"code": 600519}]})");
  writeTerminal(R"({"generated_at": "2026-05-07T15:30:00"})");
  // The fused file wins because its date is today and its list holds an entry with a code; the
  // numeric code still counts, and the padded generated_at comes back trimmed.
  EXPECT_EQ(load(), "2026-05-08T01:10:00");

  // Chosen but without its own time: "-", the terminal report is not consulted.
  writeFused(R"({"date": "2026-05-08", "official_focus_list": [{"code": "1"}]})");
  EXPECT_EQ(load(), "-");
}

TEST_F(FormalReportTest, FallsThroughToTheTerminalReport) {
  writeTerminal(R"({"generated_at": "2026-05-01T15:30:00", "date": "2026-05-01"})");
  // Each fused file fails one condition for being chosen: an empty list, entries without a usable
  // code object, an object instead of a list, yesterday's date, a numeric date, or a top-level
  // array. Each case falls back to the terminal report, whose older date does not stop it being
  // used.
  const char* notChosen[] = {
      R"({"date": "2026-05-08", "generated_at": "x", "official_focus_list": []})",
      R"({"date": "2026-05-08", "generated_at": "x", "official_focus_list": [{"name": "a"}, "600519", null]})",
      R"({"date": "2026-05-08", "generated_at": "x", "official_focus_list": {"code": "600519"}})",
      R"({"date": "2026-05-07", "generated_at": "x", "official_focus_list": [{"code": "600519"}]})",
      R"({"date": 20260508, "generated_at": "x", "official_focus_list": [{"code": "600519"}]})",
      R"(["not an object"])",
  };
  for (const char* fused : notChosen) {
    writeFused(fused);
    EXPECT_EQ(load(), "2026-05-01T15:30:00") << fused;
  }
}

TEST_F(FormalReportTest, YesterdaysFusedFileIsIgnoredEvenWithoutTerminal) {
  writeFused(R"({"date": "2026-05-07", "generated_at": "2026-05-07T20:00:00",
                 "official_focus_list": [{"code": "600519"}]})");
  // A fused file from another day is never used, and with no terminal report either the result is
  // the dash.
  EXPECT_EQ(load(), "-");
}

TEST_F(FormalReportTest, AFormalFileThatIsNotJsonFails) {
  writeFused("{not json");
  // A fused file that exists but is not JSON raises ReportError instead of falling back.
  EXPECT_THROW(load(), ReportError);
  writeFused(R"({"date": "2026-05-08", "generated_at": "g", "official_focus_list": [{"code": "1"}]})");
  writeTerminal("");  // not read: the fused file is chosen
  EXPECT_EQ(load(), "g");
  // An empty-object fused file is not chosen, so the loader reads the terminal report. That report
  // is zero bytes long, which raises a Format error naming its path rather than giving a dash.
  writeFused("{}");
  try {
    load();
    ADD_FAILURE() << "zero-byte terminal report decoded";
  } catch (const ReportError& error) {
    EXPECT_EQ(error.kind(), ReportError::Kind::Format);
    EXPECT_NE(error.path().find("stock_terminal.latest.json"), std::string::npos);
  }
}

}  // namespace
}  // namespace zorvane::store
