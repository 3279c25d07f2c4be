/*
 * Checks the loader without a cache (_loadShadowTop10Effectiveness and
 * _loadShadowTop10EffectivenessFrom) against a JSONL history written under a temporary directory.
 * The cases cover falling back to the report when no row is usable, picking one row per trade date
 * and rank by created_at, rank rounding and range, line breaks, field conversion, lenient values,
 * and generatedAt taken from the modification time. Failures must be store::ReportError of kind
 * Format: the message starts with the failing line's number and what() names the path. Input
 * faults (a FIFO, a link to /dev/zero, NUL bytes, overlong lines, an address-space limit) run on a
 * bounded thread or in a child process, so a hang or a crash surfaces as a failure. A large random
 * history is compared with a reference built from a plain line split, and with ShadowHistoryCache
 * reading in one to seven parts.
 */
#include "effectiveness/shadow_history_loader.h"

#include "effectiveness/history_statistics.h"
#include "effectiveness/shadow_history_cache.h"
#include "store/report_error.h"
#include "temp_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <limits>
#include <fstream>
#include <future>
#include <random>
#include <sstream>
#include <string>
#include <unordered_map>

namespace zorvane::effectiveness {
namespace {

using store::Json;
using test_support::TempDir;

// Relative to the temporary directory given to the loader.
constexpr const char* kHistory = "/data-cache/market-scan-shadow/recommendations.jsonl";

std::string line(const Json& row) { return row.dump() + "\n"; }

// rank and createdAt are Json, so tests can pass numbers, text, booleans or null. A discarded
// value omits created_at altogether.
Json row(const std::string& date, const Json& rank, const Json& createdAt, const Json& t1 = 1.0,
         const std::string& code = "600519") {
  Json value = {{"trade_date", date}, {"rank", rank}, {"code", code},
                {"outcomes", {{"1d", {{"return_pct", t1}}}}}};
  if (!createdAt.is_discarded()) value["created_at"] = createdAt;
  return value;
}

// Marks "no created_at key", which is distinct from nullptr, since nullptr writes an explicit
// null.
const Json kNoCreatedAt = Json(Json::value_t::discarded);

// The loader is given the directory, and the tests place the history at kHistory inside it.
EffectivenessStats loadFrom(const TempDir& dir, const Json& report = Json::object()) {
  return _loadShadowTop10Effectiveness(dir.path(), report);
}

// With no file and an empty report, the defaults are "-" and zero samples under the 影子总体 label.
TEST(ShadowHistoryLoader, WithoutHistoryTheReportIsUsed) {
  TempDir dir;
  const auto none = loadFrom(dir);
  EXPECT_EQ(none.label, "影子总体");
  EXPECT_EQ(none.sampleCount, 0);
  EXPECT_EQ(none.bestRule, "-");
  EXPECT_EQ(none.generatedAt, "-");

  // Without history, generated_at and calibration.overall.sample_count come from the report.
  const auto report = loadFrom(dir, Json::parse(R"({"generated_at": "g",
      "calibration": {"overall": {"sample_count": 7}}})"));
  EXPECT_EQ(report.generatedAt, "g");
  EXPECT_EQ(report.sampleCount, 7);

  // A folder where the file should be is no history either.
  std::filesystem::create_directories(dir.path() + kHistory);
  // Something present but not a regular file is treated like no file, not as an error.
  EXPECT_EQ(loadFrom(dir).label, "影子总体");
}

TEST(ShadowHistoryLoader, HistoryWithoutUsableRowsFallsBackToTheReport) {
  // Each case has no row that counts. The ranks round out of 1 to 20: 0.49 gives 0 and 20.5 gives
  // 21. Other ranks are not numbers. Dates are blank, missing or null. Some lines are not objects.
  const std::string cases[] = {
      "",
      "\n\n   \r\n\t\n\xE3\x80\x80\n",  // blank lines, one only an ideographic space
      line(row("2026-05-08", 21, "a")) + line(row("2026-05-08", 0, "a")) +
          line(row("2026-05-08", 0.49, "a")) + line(row("2026-05-08", 20.5, "a")),
      line(row("2026-05-08", true, "a")) + line(row("2026-05-08", "x", "a")) +
          line(row("2026-05-08", "NaN", "a")) + line(row("2026-05-08", nullptr, "a")),
      line(row(" ", 1, "a")) + line(Json{{"rank", 1}}) + line(Json{{"rank", 1}, {"trade_date", nullptr}}),
      "[1, 2]\n\"text\"\nnull\n",
  };
  for (const auto& content : cases) {
    TempDir dir;
    dir.write(kHistory, content);
    const auto stats = loadFrom(dir, Json{{"generated_at", "report"}});
    EXPECT_EQ(stats.label, "影子总体") << content;
    EXPECT_EQ(stats.generatedAt, "report") << content;
  }
}

TEST(ShadowHistoryLoader, LatestCreatedAtWinsPerDayAndRank) {
  // Rows are kept in order: rank 1 keeps 5.0 (16:00 beats 09:00), rank 2 keeps 3.0, rank 3 keeps
  // 7.0, rank 4 keeps 11.0, and "3.6" becomes rank 4 on the second day with 2.0.
  TempDir dir;
  dir.write(kHistory,
            // Later run first in the file: the earlier run that follows does not replace it.
            line(row("2026-05-08", 1, "2026-05-08T16:00:00", 5.0)) +
            line(row("2026-05-08", 1, "2026-05-08T09:00:00", -5.0)) +
            // Equal created_at: the later line wins.
            line(row("2026-05-08", 2, "2026-05-08T10:00:00", 1.0)) +
            line(row("2026-05-08", 2, "2026-05-08T10:00:00", 3.0)) +
            // A missing or null created_at loses to a present one, either way round.
            line(row("2026-05-08", 3, kNoCreatedAt, -7.0)) +
            line(row("2026-05-08", 3, "2026-05-08T10:00:00", 7.0)) +
            line(row("2026-05-08", 3, nullptr, -7.0)) +
            // Two rows without created_at: the later one wins.
            line(row("2026-05-08", 4, nullptr, -1.0)) +
            line(row("2026-05-08", 4, kNoCreatedAt, 11.0)) +
            // Rank 3.6 rounds to 4 on another day; "rank" given as text.
            line(row("2026-05-09", "3.6", "2026-05-09T10:00:00", 2.0)));
  const auto stats = loadFrom(dir);
  EXPECT_EQ(stats.label, "影子Top10");
  EXPECT_EQ(stats.sampleCount, 5);
  EXPECT_EQ(stats.closedSampleCount, 5);
  // 5 + 3 + 7 + 11 + 2 = 28 over 5 rows.
  EXPECT_DOUBLE_EQ(stats.t1.avgReturn, 28.0 / 5);
  // All five kept 1d returns are positive, hence 100.
  EXPECT_DOUBLE_EQ(stats.t1.winRate, 100.0);
  ASSERT_EQ(stats.recentRecords.size(), 5u);
  // The later trade date comes first in recentRecords.
  EXPECT_EQ(stats.recentRecords[0].tradeDate, "2026-05-09");
  EXPECT_EQ(stats.recentRecords[0].rank, 4);
}

TEST(ShadowHistoryLoader, RankRoundingDecidesTop10AndLayers) {
  TempDir dir;
  // 10.4 rounds to 10 and counts as Top10. 10.5 rounds to 11 and 20.49 to 20; both are listed but
  // not counted. 21 is dropped.
  dir.write(kHistory, line(row("2026-05-08", 10.4, "a")) + line(row("2026-05-08", 10.5, "a")) +
                          line(row("2026-05-08", 21, "a")) + line(row("2026-05-08", 20.49, "a")));
  const auto stats = loadFrom(dir);
  // sampleCount counts only ranks up to 10, while recentRecords holds ranks up to 20.
  EXPECT_EQ(stats.sampleCount, 1);
  EXPECT_EQ(stats.recentRecords.size(), 3u);
  EXPECT_EQ(stats.recentRecords[0].rank, 10);
  EXPECT_EQ(stats.recentRecords[1].rank, 11);
  EXPECT_EQ(stats.recentRecords[2].rank, 20);
}

TEST(ShadowHistoryLoader, NullOrAbsentDatesNeverBecomeTheTextNull) {
  TempDir dir;
  Json noDate = row("x", 1, "a");
  noDate.erase("trade_date");
  Json nullDate = row("x", 2, "a");
  nullDate["trade_date"] = nullptr;
  Json numericDate = row("x", 3, "a");
  numericDate["trade_date"] = 20260508;
  // The missing and the null date are dropped. A numeric date is kept as its digits in text.
  dir.write(kHistory, line(noDate) + line(nullDate) + line(numericDate));
  const auto stats = loadFrom(dir);
  EXPECT_EQ(stats.sampleCount, 1);
  ASSERT_EQ(stats.recentRecords.size(), 1u);
  EXPECT_EQ(stats.recentRecords[0].tradeDate, "20260508");
  for (const auto& point : stats.equityCurve) EXPECT_NE(point.label, "null");
}

TEST(ShadowHistoryLoader, LineBreaksLfCrAndCrLf) {
  TempDir dir;
  const std::string a = row("2026-05-08", 1, "a").dump();
  const std::string b = row("2026-05-08", 2, "a").dump();
  const std::string c = row("2026-05-08", 3, "a").dump();
  // The last line has no line break.
  dir.write(kHistory, a + "\r" + b + "\r\n\r\n  \r" + c);
  EXPECT_EQ(loadFrom(dir).sampleCount, 3);
}

TEST(ShadowHistoryLoader, RepeatedKeysInARowKeepTheLastValue) {
  TempDir dir;
  // Repeated keys keep the last value: rank 30 would be out of range, and the kept 2 puts the row
  // in.
  dir.write(kHistory,
            R"({"trade_date": "2026-05-08", "rank": 30, "rank": 2, "code": "1", "code": "600519",)"
            R"( "outcomes": {"10d": {"return_pct": 1}, "10d": {"return_pct": 4}}})"
            "\n");
  const auto stats = loadFrom(dir);
  ASSERT_EQ(stats.recentRecords.size(), 1u);
  EXPECT_EQ(stats.recentRecords[0].rank, 2);
  EXPECT_EQ(stats.recentRecords[0].code, "600519");
  EXPECT_EQ(stats.recentRecords[0].t10Return, 4);
}

TEST(ShadowHistoryLoader, ReadsEveryRecordField) {
  TempDir dir;
  // Text numbers are parsed, "" leaves a horizon unset, 0 counts as a value, and true does not
  // count. scan_score is used when shadow_rank_score is null.
  dir.write(kHistory, R"({"trade_date": "2026-05-08", "rank": 1, "code": 600519, "name": " 贵州茅台 ",)"
                      R"( "shadow_rank_score": null, "scan_score": "88.5", "created_at": 5,)"
                      R"( "outcomes": {"1d": {"return_pct": "1.5"}, "3d": {"return_pct": ""},)"
                      R"( "5d": {"return_pct": 0}, "10d": {"return_pct": true}},)"
                      R"( "scan_reasons": ["放量", 2, 2.0, null, {"a": 1}, " 空格 "],)"
                      R"( "entry_buyability": {"same_day": {"buyable": false},)"
                      R"( "next_day": {"buyable": true, "first_buyable_at": "09:45"}}})");
  const auto stats = loadFrom(dir);
  ASSERT_EQ(stats.recentRecords.size(), 1u);
  const auto& r = stats.recentRecords[0];
  EXPECT_EQ(r.code, "600519");
  EXPECT_EQ(r.name, "贵州茅台");
  EXPECT_DOUBLE_EQ(r.score, 88.5);
  EXPECT_TRUE(r.hasT1);
  EXPECT_DOUBLE_EQ(r.t1Return, 1.5);
  EXPECT_FALSE(r.hasT3);
  EXPECT_TRUE(r.hasT5);
  EXPECT_EQ(r.t5Return, 0);
  EXPECT_FALSE(r.hasT10);
  // The expected reasons come from the same record conversion, and the following lines pin a few
  // of them: 2.0 stays "2.0" and null becomes "null".
  const auto expected = ShadowHistoryRecord::fromJson(
      Json{{"scan_reasons", Json::parse(R"(["放量", 2, 2.0, null, {"a": 1}, " 空格 "])")}});
  EXPECT_EQ(r.scanReasons, expected.scanReasons);
  EXPECT_EQ(r.scanReasons[0], "放量");
  EXPECT_EQ(r.scanReasons[2], "2.0");
  EXPECT_EQ(r.scanReasons[3], "null");
  // same_day is not buyable, so the summary names next_day with its first_buyable_at.
  EXPECT_EQ(r.buyableSummary, "next_day 可买 09:45");
}

TEST(ShadowHistoryLoader, GeneratedAtIsTheFileModificationTime) {
  TempDir dir;
  const std::string path = dir.write(kHistory, line(row("2026-05-08", 1, "a")));
  std::tm local{};
  local.tm_year = 2026 - 1900;
  local.tm_mon = 4;
  local.tm_mday = 8;
  local.tm_hour = 14;
  local.tm_min = 3;
  local.tm_sec = 55;
  // -1 lets mktime decide daylight saving, so the time is read as local wall-clock time.
  local.tm_isdst = -1;
  const timespec times[2] = {{std::mktime(&local), 120417999}, {std::mktime(&local), 120417999}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  // 120417999 nanoseconds show as 120417 microseconds: cut, not rounded.
  EXPECT_EQ(loadFrom(dir).generatedAt, "2026-05-08T14:03:55.120417");
}

// The failure of a load, as the text shown to the user.
std::string failureOf(const std::string& content) {
  TempDir dir;
  const std::string path = dir.write(kHistory, content);
  try {
    loadFrom(dir);
  } catch (const store::ReportError& error) {
    EXPECT_EQ(error.kind(), store::ReportError::Kind::Format);
    EXPECT_EQ(error.path(), path);
    EXPECT_THAT(error.what(), ::testing::HasSubstr(path));
    return error.message();
  }
  ADD_FAILURE() << "no failure for: " << content;
  return {};
}

TEST(ShadowHistoryLoader, ALineThatIsNotValidJsonFailsTheLoadNamingTheLine) {
  const std::string good = row("2026-05-08", 1, "a").dump();
  struct Case {
    std::string content;
    std::string lineText;
  };
  const Case cases[] = {
      {good + "\n{\"rank\": 1,}\n" + good + "\n", "line 2: "},
      // Blank lines count; CR LF is one break, a lone CR another.
      {good + "\r\n\r\n" + good + "\rnot json\n", "line 4: "},
      // Errors in fields the statistics never read still count.
      {good + "\n{\"rank\": 99, \"x\": tru}\n", "line 2: "},
      {good + "\n{\"rank\": 99, \"x\": 01}\n", "line 2: "},
      {"{} {}\n", "line 1: "},
      {good + "\n" + good.substr(0, good.size() - 1), "line 2: "},  // truncated last line
      {"\xEF\xBB\xBF" + good + "\n", "line 1: "},                    // byte order mark
      {good + "\n{\"name\": \"\xC3\x28\", \"rank\": 1}\n", "line 2: "}, // invalid UTF-8
      {"\xE3\x80\x80" + good + "\n", "line 1: "},  // Unicode space is not JSON white space
      // A number where a member name belongs stays an error, also beyond 64 bits.
      {good + "\n{123456789012345678901234567890: 1}\n", "line 2: "},
      {good + "\n{\"a\": 1, 1e400: 1}\n", "line 2: "},
      {good + "\n[1e400, 123456789012345678901234567890, \"\\ud800\", tru]\n", "line 2: "},
  };
  for (const auto& c : cases) {
    const std::string message = failureOf(c.content);
    EXPECT_THAT(message, ::testing::StartsWith(c.lineText)) << c.content;
    // Checks that the decoder's reason follows the line prefix.
    EXPECT_GT(message.size(), c.lineText.size()) << "the decoder's reason is missing";
  }
}

TEST(ShadowHistoryLoader, NumbersBeyondSixtyFourBitsAreValid) {
  TempDir dir;
  // Accepted. The return is one below the smallest 64-bit integer, so it is read as a double.
  dir.write(kHistory, R"({"trade_date": "2026-05-08", "rank": 1, "volume": 123456789012345678901234567890,)"
                      R"( "code": "600519", "outcomes": {"10d": {"return_pct": -9223372036854775809}}})"
                      "\n");
  const auto stats = loadFrom(dir);
  ASSERT_EQ(stats.recentRecords.size(), 1u);
  EXPECT_TRUE(stats.recentRecords[0].hasT10);
  EXPECT_DOUBLE_EQ(stats.recentRecords[0].t10Return, -9223372036854775809.0);
}

TEST(ShadowHistoryLoader, NestingIsLimitedTo1000Levels) {
  const auto nested = [](std::size_t depth, const std::string& inner) {
    return std::string(depth, '[') + inner + std::string(depth, ']');
  };
  const std::string good = row("2026-05-08", 1, "a").dump();
  {
    TempDir dir;
    // The object plus 999 arrays is 1000 levels and still loads.
    dir.write(kHistory, good + "\n{\"x\": " + nested(999, "1") + "}\n");
    EXPECT_EQ(loadFrom(dir).sampleCount, 1);
  }
  // The object plus 1000 arrays is 1001 levels and fails on its line.
  EXPECT_THAT(failureOf(good + "\n{\"x\": " + nested(1000, "1") + "}\n"),
              ::testing::StartsWith("line 2: "));
  // A number beyond 64 bits ahead of absurd nesting must not reach a recursive decoder.
  EXPECT_THAT(failureOf("[123456789012345678901234567890, " + nested(200000, "") + "]\n"),
              ::testing::StartsWith("line 1: "));
  // A byte order mark ahead of a large number must also yield a line error rather than a crash.
  EXPECT_THAT(failureOf("\xEF\xBB\xBF[123456789012345678901234567890]\n"),
              ::testing::StartsWith("line 1: "));
}

TEST(ShadowHistoryLoader, ANulByteAfterANumberBeyondSixtyFourBitsIsNotValidJson) {
  const std::string good = row("2026-05-08", 1, "a").dump();
  const std::string big = "123456789012345678901234567890";
  const std::string contents[] = {
      good + "\n" + big + std::string(1, '\0') + "garbage\n",
      good + "\n-" + big + std::string(1, '\0') + "\n",
      good + "\n[" + big + "]" + std::string(1, '\0') + "\n",
      good + "\n{\"rank\": 1, \"v\": " + big + std::string(1, '\0') + "}\n",
  };
  for (const auto& content : contents) {
    EXPECT_THAT(failureOf(content), ::testing::StartsWith("line 2: ")) << content;
  }
}

TEST(ShadowHistoryLoader, ALineLongerThanTheReadBuffer) {
  TempDir dir;
  Json big = row("2026-05-08", 1, "a");
  // The 20 MB note makes the middle line longer than the read buffer, yet all three rows count.
  big["note"] = std::string(20u << 20, 'x');
  dir.write(kHistory, line(row("2026-05-07", 1, "a")) + line(big) + line(row("2026-05-09", 1, "a")));
  EXPECT_EQ(loadFrom(dir).sampleCount, 3);
}

// Lone surrogates, reals beyond the double range and integers beyond 64 bits
// read leniently instead of failing the load.
TEST(ShadowHistoryLoader, LenientValuesNeverFailTheLoad) {
  TempDir dir;
  // The code's integer becomes its digits in text. Lone surrogates become U+FFFD while a valid
  // pair stays one character. Out-of-range reals become infinities. The second row's rank 1e400 is
  // dropped, so it never replaces the first row of its key.
  dir.write(kHistory,
            R"({"trade_date": "2026-05-08", "rank": 1, "code": 123456789012345678901234567890,)"
            R"( "name": "\ud800A\udc00", "shadow_rank_score": 1e309,)"
            R"( "scan_reasons": ["\ud83d\ude00", "x\udfffy", -98765432109876543210987654321],)"
            R"( "outcomes": {"1d": {"return_pct": 1e400}, "10d": {"return_pct": -1E+999}}})"
            "\n"
            R"({"trade_date": "2026-05-08", "rank": 1e400, "code": "skipped"})"
            "\n");
  const auto stats = loadFrom(dir);
  ASSERT_EQ(stats.recentRecords.size(), 1u);
  const auto& record = stats.recentRecords[0];
  EXPECT_EQ(record.code, "123456789012345678901234567890");
  EXPECT_EQ(record.name, "\xEF\xBF\xBD" "A" "\xEF\xBF\xBD");
  EXPECT_EQ(record.scanReasons, (std::vector<std::string>{"\U0001F600", "x\xEF\xBF\xBDy",
                                                          "-98765432109876543210987654321"}));
  EXPECT_EQ(record.score, std::numeric_limits<double>::infinity());
  EXPECT_TRUE(record.hasT1);
  EXPECT_EQ(record.t1Return, std::numeric_limits<double>::infinity());
  EXPECT_EQ(record.t10Return, -std::numeric_limits<double>::infinity());
}

// ---- Input faults. ----

// Runs `load` on another thread; when it has not ended after a while, `unblock` runs once.
std::string messageOfBoundedLoad(const std::function<void()>& load, const std::function<void()>& unblock) {
  // load is captured by reference. That holds because get() below waits for the thread before this
  // function returns.
  auto result = std::async(std::launch::async, [&load]() -> std::string {
    try {
      load();
    } catch (const store::ReportError& error) {
      return error.what();
    }
    return "loaded";
  });
  // get() still waits after the timeout, so unblock must make the load end, or the test hangs
  // instead of failing.
  if (result.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
    unblock();
    ADD_FAILURE() << "the load did not end by itself";
  }
  return result.get();
}

TEST(ShadowHistoryLoader, OnlyRegularFilesAreRead) {
  {
    TempDir dir;
    const std::string path = dir.path() + kHistory;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // Opening a FIFO for reading blocks until a writer appears.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    const std::string message = messageOfBoundedLoad([&] { loadFrom(dir); }, [&] {
      // A non-blocking writer end releases a blocked reader open and is closed at once.
      const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);  // ends a blocked open
      if (writer >= 0) ::close(writer);
    });
    EXPECT_THAT(message, ::testing::HasSubstr("not a regular file"));
    EXPECT_THAT(message, ::testing::HasSubstr(path));
  }
  {
    TempDir dir;
    const std::string path = dir.path() + kHistory;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // /dev/zero is a device that never ends, so only the regular-file check can stop the load.
    std::filesystem::create_symlink("/dev/zero", path);
    const std::string message = messageOfBoundedLoad([&] { loadFrom(dir); }, [] {});
    EXPECT_THAT(message, ::testing::HasSubstr("not a regular file"));
    EXPECT_THAT(message, ::testing::HasSubstr(path));
  }
}

TEST(ShadowHistoryLoader, ANulByteFailsItsLineWithoutReadingOn) {
  const std::string good = row("2026-05-08", 1, "a").dump();
  {
    // Two good lines, then half a gigabyte of NUL bytes (a sparse file).
    TempDir dir;
    const std::string path = dir.write(kHistory, good + "\n" + good + "\r\n");
    // Extends the file with 512 MB of zeros. The third line is all NUL, and the load must stop
    // there without reading on.
    ASSERT_EQ(::truncate(path.c_str(), off_t{512} << 20), 0);
    const std::string message = messageOfBoundedLoad([&] { loadFrom(dir); }, [] {});
    EXPECT_THAT(message, ::testing::HasSubstr("line 3: NUL byte"));
    EXPECT_THAT(message, ::testing::HasSubstr(path));
    // The message carries no quoted input.
    EXPECT_LT(message.size(), path.size() + 100);
  }
  // An earlier line's own error comes first; a NUL inside a line names that line.
  EXPECT_THAT(failureOf(good + "\n{]\n" + good + std::string(1, '\0') + "\n"),
              ::testing::StartsWith("line 2: "));
  EXPECT_EQ(failureOf(good + "\r" + good + "\r\n{\"a\": \"" + std::string(1, '\0') + "\"}\n"),
            "line 3: NUL byte in the line");
}

TEST(ShadowHistoryLoader, ALineLongerThan64MegabytesFails) {
  const std::string good = row("2026-05-08", 1, "a").dump();
  // 10 bytes over 64 MB before the quotes are added, so the line is past the limit.
  const std::string longLine = "{\"a\": \"" + std::string((64u << 20) + 10, 'x') + "\"}";
  EXPECT_EQ(failureOf(good + "\n" + longLine + "\n" + good + "\n"), "line 2: line longer than 64 MB");
  EXPECT_EQ(failureOf(good + "\n" + good + "\n" + longLine), "line 3: line longer than 64 MB");
}

TEST(ShadowHistoryLoader, ErrorMessagesQuoteNoLongInput) {
  // A value beyond 64 bits used to send the line to a decoder that quotes what it read.
  const std::string good = row("2026-05-08", 1, "a").dump();
  // The string is never closed, so the line fails while 1 MB of it stays out of the message.
  const std::string message = failureOf(good + "\n{\"v\": 123456789012345678901234567890, \"s\": \"" +
                                        std::string(1 << 20, 'x') + "\n");
  EXPECT_THAT(message, ::testing::StartsWith("line 2: "));
  EXPECT_LT(message.size(), 200u);
}

// GCC names AddressSanitizer with a macro, clang with a feature test.
#if defined(__SANITIZE_ADDRESS__)
#define ZORVANE_TEST_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZORVANE_TEST_UNDER_ASAN 1
#endif
#endif

// The long line holds 1.5 million reasons of about 15 bytes each, roughly 22.5 MB. That is below
// the 64 MB line limit, so any failure comes from allocation. The child runs under an
// address-space limit and sends its error text back through a pipe.
TEST(ShadowHistoryLoader, AMemoryFailureNamesTheFile) {
#if defined(ZORVANE_TEST_UNDER_ASAN)
  GTEST_SKIP() << "AddressSanitizer ends the process itself when an allocation fails";
#endif
  TempDir dir;
  const std::string good = row("2026-05-08", 1, "a").dump();
  std::string reasons;
  for (int i = 0; i < 1'500'000; ++i) reasons += "\"放量突破\",";
  reasons.pop_back();
  const std::string big = R"({"trade_date": "2026-05-08", "rank": 2, "scan_reasons": [)" + reasons + "]}";
  const std::string path = dir.write(kHistory, good + "\n" + big + "\n");
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(fds[0]);
    // Room for the program and a little more, not for parsing the long line.
    rlimit limit{};
    // The first statm field is the program's size in pages, and the limit allows that plus 128 MB.
    std::ifstream status("/proc/self/statm");
    unsigned long pages = 0;
    status >> pages;
    limit.rlim_cur = limit.rlim_max = pages * static_cast<unsigned long>(::sysconf(_SC_PAGESIZE)) + (128ul << 20);
    ::setrlimit(RLIMIT_AS, &limit);
    std::string message = "loaded";
    try {
      _loadShadowTop10Effectiveness(dir.path(), Json::object());
    } catch (const std::exception& error) {
      message = error.what();
    }
    // _exit skips the exit handlers and destructors copied from the parent's test state. Exiting
    // also closes the child's write end.
    [[maybe_unused]] auto n = ::write(fds[1], message.data(), message.size());
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string message;
  char buffer[4096];
  // Reads until end of file, so the whole message arrives even if it comes in pieces.
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) message.append(buffer, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_THAT(message, ::testing::HasSubstr("out of memory"));
  EXPECT_THAT(message, ::testing::HasSubstr(path));
}

// ---- A large generated history, checked against a plain line-by-line reading. ----

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string current;
  bool pending = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n' || c == '\r') {
      lines.push_back(current);
      current.clear();
      pending = false;
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      current += c;
      pending = true;
    }
  }
  if (pending) lines.push_back(current);
  return lines;
}

// Restates the loader's rules in a single pass. It skips blank lines, keeps ranks 1 to 20 and
// non-empty dates, and keys rows by date:rank. A later or equal created_at replaces the row in
// place, so the first appearance fixes the order. An empty result falls back to an empty report.
EffectivenessStats referenceStats(const std::string& text, const std::string& generatedAt) {
  std::vector<Json> rows;
  std::vector<std::string> created;
  std::unordered_map<std::string, std::size_t> index;
  for (const auto& lineText : splitLines(text)) {
    if (store::_trim(lineText).empty()) continue;
    // Json::parse throws on bad lines. The generated text has none, so every line reaches the
    // rules.
    const Json value = store::_mapValue(Json::parse(lineText));
    const auto rank = _rowRank(value);
    if (!rank || *rank < 1 || *rank > 20) continue;
    const std::string date = store::_stringValue(store::_field(value, "trade_date"));
    if (date.empty()) continue;
    const std::string createdAt = store::_stringValue(store::_field(value, "created_at"));
    const std::string key = date + ":" + std::to_string(*rank);
    const auto it = index.find(key);
    if (it == index.end()) {
      index.emplace(key, rows.size());
      rows.push_back(value);
      created.push_back(createdAt);
    } else if (_compareCodeUnits(createdAt, created[it->second]) >= 0) {
      rows[it->second] = value;
      created[it->second] = createdAt;
    }
  }
  if (rows.empty()) return EffectivenessStats::fromJson(Json::object());
  return EffectivenessStats::fromShadowTop10Rows(generatedAt, rows);
}

TEST(ShadowHistoryLoader, LargeHistoryMatchesALineByLineReading) {
  // A fixed seed gives the same history on every run.
  std::mt19937 random(20260508);
  const auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const char* reasons[] = {"放量突破", "均线多头", "MACD金叉", "北向加仓", "行业景气", "\U0001F600情绪"};
  const char* breaks[] = {"\n", "\r\n", "\r"};
  const std::string padding(700, 'p');
  std::string text;
  for (int i = 0; i < 14000; ++i) {
    Json r = Json::object();
    char date[32];
    std::snprintf(date, sizeof date, "2025-%02d-%02d", 1 + pick(12), 1 + pick(28));
    // 1 in 20 dates is null, 1 in 20 missing, and 1 in 20 has a leading space.
    switch (pick(20)) {
      case 0: r["trade_date"] = nullptr; break;
      case 1: break;
      case 2: r["trade_date"] = std::string(" ") + date; break;
      default: r["trade_date"] = date;
    }
    // Ranks come as text from 1 to 25, as reals from 0.0 to 24.9 that must round, or as integers
    // from 1 to 24, so many fall out of range.
    switch (pick(10)) {
      case 0: r["rank"] = std::to_string(1 + pick(25)); break;
      case 1: r["rank"] = pick(250) / 10.0; break;
      default: r["rank"] = 1 + pick(24);
    }
    // created_at is missing for 1 row in 6, null for 1 in 6, and otherwise the row's date at an
    // hour from 10 to 15.
    switch (pick(6)) {
      case 0: break;
      case 1: r["created_at"] = nullptr; break;
      default: r["created_at"] = std::string(date) + "T1" + std::to_string(pick(6)) + ":00:00";
    }
    r["code"] = pick(30) == 0 ? Json("") : Json(std::to_string(600000 + pick(40)));
    r["name"] = pick(15) == 0 ? Json(nullptr) : Json("股票" + std::to_string(pick(40)));
    if (pick(3)) r["shadow_rank_score"] = pick(1000) / 10.0; else r["scan_score"] = std::to_string(pick(100));
    Json outcomes = Json::object();
    for (const char* h : {"1d", "3d", "5d", "10d"}) {
      switch (pick(5)) {
        case 0: break;
        case 1: outcomes[h] = {{"return_pct", std::to_string(pick(200) / 10.0 - 10)}}; break;
        case 2: outcomes[h] = {{"return_pct", ""}}; break;
        default: outcomes[h] = {{"return_pct", pick(2000) / 100.0 - 10}, {"max_gain_pct", 3.2}};
      }
    }
    r["outcomes"] = outcomes;
    Json list = Json::array();
    for (int k = pick(4); k > 0; --k) list.push_back(reasons[pick(6)]);
    if (pick(10) == 0) list.push_back(pick(5));
    r["scan_reasons"] = list;
    r["entry_buyability"] = {{"same_day", {{"buyable", pick(3) == 0}}},
                             {"next_day", {{"buyable", pick(2) == 0}, {"first_buyable_at", "09:4" + std::to_string(pick(10))}}}};
    // The 700-byte padding pushes 14000 rows past 10 MB, as asserted below.
    r["padding"] = padding;
    text += r.dump();
    text += breaks[pick(3)];
    if (pick(50) == 0) text += "   \n";
  }
  ASSERT_GT(text.size(), std::size_t{10} << 20);  // several read buffers
  TempDir dir;
  dir.write(kHistory, text);
  const auto loaded = loadFrom(dir);
  ASSERT_EQ(loaded.label, "影子Top10");
  // The reference has no file of its own, so it takes the loaded generatedAt.
  const auto expected = referenceStats(text, loaded.generatedAt);
  // Field-by-field checks come first so a mismatch names its field before the whole comparison.
  EXPECT_EQ(loaded.sampleCount, expected.sampleCount);
  EXPECT_EQ(loaded.t10, expected.t10);
  EXPECT_EQ(loaded.layers, expected.layers);
  EXPECT_EQ(loaded.equityCurve, expected.equityCurve);
  EXPECT_EQ(loaded.recentRecords, expected.recentRecords);
  EXPECT_TRUE(loaded == expected);
  // The file read in one, two and seven parts gives the same.
  for (const unsigned threads : {1u, 2u, 7u}) {
    // A 1 MB minimum part lets the file split into up to seven parts.
    ShadowHistoryCache cache(threads, std::size_t{1} << 20);
    EXPECT_TRUE(cache.load(dir.path() + kHistory, Json::object()) == expected) << threads;
  }
}

}  // namespace
}  // namespace zorvane::effectiveness
