#include "cli/snapshot_command.h"
#include "cli/snapshot_watcher.h"
#include "cli/watch_command.h"

#include "store/text_formats.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <fstream>
#include <sstream>
#include <thread>

namespace zorvane::cli {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

constexpr const char* kNow = "2026-05-08T10:15:30";
constexpr const char* kShadow = "reports/latest/market_scan_shadow.json";
constexpr const char* kHistory = "data-cache/market-scan-shadow/recommendations.jsonl";

class WatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("zorvane-watch-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
    write(kShadow, R"({"date": "2026-05-08", "generated_at": "2026-05-08 09:50:00",
        "top_rows": [{"code": "600519", "name": "贵州茅台", "price": 10}]})");
  }
  void TearDown() override { fs::remove_all(root_); }

  void write(const std::string& relative, const std::string& text, bool append = false) {
    const fs::path path = root_ / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | (append ? std::ios::app : std::ios::trunc)) << text;
  }

  // What `zorvane-cli snapshot` prints for the folder now, as a document.
  Json snapshotDocument() {
    std::ostringstream out, err;
    EXPECT_EQ(runSnapshotCommand({"--root", root_.string(), "--now", kNow}, out, err), 0) << err.str();
    return Json::parse(out.str());
  }

  std::string historyLine(int rank, double t1) {
    return R"({"trade_date": "2026-05-07", "rank": )" + std::to_string(rank) +
           R"(, "created_at": "2026-05-07T15:00:00", "code": "600519", "outcomes": {"1d": {"return_pct": )" +
           std::to_string(t1) + "}}}\n";
  }

  fs::path root_;
};

TEST_F(WatchTest, PrintsTheSnapshotAtStartAndAfterEachChange) {
  SnapshotWatcher watcher(root_.string(), store::_parseDateTime(kNow));
  const auto expectSnapshotLine = [&](const std::optional<std::string>& line, const std::string& step) {
    ASSERT_TRUE(line.has_value()) << step;
    ASSERT_EQ(line->back(), '\n') << step;
    EXPECT_EQ(line->find('\n'), line->size() - 1) << step << ": one line";
    EXPECT_EQ(Json::parse(*line), snapshotDocument()) << step;
  };
  expectSnapshotLine(watcher.poll(), "start");
  EXPECT_FALSE(watcher.poll().has_value()) << "nothing changed";

  write(kHistory, historyLine(1, 2.5));
  expectSnapshotLine(watcher.poll(), "history written");
  EXPECT_FALSE(watcher.poll().has_value()) << "nothing changed since";

  write(kHistory, historyLine(2, -1.5), true);
  expectSnapshotLine(watcher.poll(), "history appended");

  // The same size written again at once (possibly within one time stamp of the file system).
  write(kHistory, historyLine(1, 2.5) + historyLine(2, -7.5));
  write(kHistory, historyLine(1, 2.5) + historyLine(2, -9.5));
  auto line = watcher.poll();
  expectSnapshotLine(line, "same size rewritten");
  EXPECT_DOUBLE_EQ(Json::parse(*line)["effectiveness"]["t1"]["avgReturn"].get<double>(), (2.5 - 9.5) / 2);

  fs::remove(root_ / kShadow);
  line = watcher.poll();
  ASSERT_TRUE(line.has_value());
  const Json error = Json::parse(*line);
  ASSERT_TRUE(error.is_object());
  EXPECT_EQ(error.size(), 1u);
  EXPECT_NE(error["error"].get<std::string>().find("未找到报告文件"), std::string::npos);
  EXPECT_FALSE(watcher.poll().has_value()) << "the same error is not printed again";

  write(kShadow, R"({"date": "2026-05-09", "top_rows": []})");
  expectSnapshotLine(watcher.poll(), "report back");
}

// A writer appending the history: a last line without its line end is not an error yet.
TEST_F(WatchTest, AnUnfinishedLastLineKeepsThePreviousSnapshotForAMoment) {
  // The watcher's moments come from this clock, so the test steps through its two seconds.
  long long checkNs = std::chrono::duration_cast<std::chrono::nanoseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  SnapshotWatcher watcher(root_.string(), store::_parseDateTime(kNow), [&] { return checkNs; });
  write(kHistory, historyLine(1, 2.5));
  ASSERT_TRUE(watcher.poll().has_value());

  const std::string next = historyLine(2, -1.5);
  write(kHistory, next.substr(0, 20), true);
  EXPECT_FALSE(watcher.poll().has_value());
  EXPECT_TRUE(watcher.retryPending());
  write(kHistory, next.substr(20), true);
  const auto finished = watcher.poll();
  ASSERT_TRUE(finished.has_value());
  EXPECT_FALSE(watcher.retryPending());
  EXPECT_EQ(Json::parse(*finished), snapshotDocument());

  // A last line that stays broken is reported once it has had its moment.
  write(kHistory, "{\"trade_date\": ", true);
  EXPECT_FALSE(watcher.poll().has_value());
  EXPECT_TRUE(watcher.retryPending());
  checkNs += 1'900'000'000;
  EXPECT_FALSE(watcher.poll().has_value());
  EXPECT_TRUE(watcher.retryPending());
  checkNs += 100'000'000;
  const auto line = watcher.poll();
  ASSERT_TRUE(line.has_value());
  EXPECT_FALSE(watcher.retryPending());
  EXPECT_NE(Json::parse(*line)["error"].get<std::string>().find("line 3"), std::string::npos) << *line;
}

// Without a fixed clock a changed file is loaded again; a load that differs from the last only
// in its time (the alerts carry it, to the second) prints nothing.
TEST_F(WatchTest, ALoadThatDiffersOnlyInItsTimePrintsNothing) {
  const std::string positions = R"({"positions": [{"code": "000001", "name": "平安银行", "side": "BUY"}]})";
  write("data-cache/manual-trading/manual_positions.json", positions);
  SnapshotWatcher watcher(root_.string(), std::nullopt);
  const auto first = watcher.poll();
  ASSERT_TRUE(first.has_value());
  ASSERT_FALSE(Json::parse(*first)["alertRows"].empty());
  // The next load falls in a later second of the clock, so its alerts' time differs.
  const auto loaded = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
  std::this_thread::sleep_until(loaded + std::chrono::seconds(1));
  write("data-cache/manual-trading/manual_positions.json", positions);
  const auto again = watcher.poll();
  EXPECT_FALSE(again.has_value()) << again.value_or("");
}

// A stop signal that arrives while `watch` loads (it keeps them blocked until its wait) ends
// the load early; nothing is printed for it.
TEST_F(WatchTest, APendingStopSignalCancelsTheLoad) {
  write(kHistory, historyLine(1, 2.5));
  SnapshotWatcher watcher(root_.string(), store::_parseDateTime(kNow));
  sigset_t stops;
  sigemptyset(&stops);
  sigaddset(&stops, SIGTERM);
  sigset_t previous;
  ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &stops, &previous), 0);
  ASSERT_EQ(pthread_kill(pthread_self(), SIGTERM), 0);
  EXPECT_FALSE(watcher.poll().has_value());
  timespec none{};
  EXPECT_EQ(sigtimedwait(&stops, nullptr, &none), SIGTERM);
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  const auto line = watcher.poll();
  ASSERT_TRUE(line.has_value());
  EXPECT_EQ(Json::parse(*line), snapshotDocument());
}

TEST_F(WatchTest, EndsWithExitZeroOnAQuitSignal) {
  for (const int stop : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(::strsignal(stop));
    // Blocked here first, so the watching thread (which inherits the mask) takes the signal; a
    // default disposition keeps it pending (an ignored one, nohup's SIGHUP, would drop it).
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    struct sigaction inherited {};
    sigaction(stop, &standard, &inherited);
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, stop);
    sigset_t previous;
    ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &stops, &previous), 0);
    std::ostringstream out, err;
    int code = -1;
    std::thread watching([&] {
      code = runWatchCommand({"--root", root_.string(), "--now", kNow, "--interval", "0.05"}, out, err);
    });
    pthread_kill(watching.native_handle(), stop);
    watching.join();
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    sigaction(stop, &inherited, nullptr);
    EXPECT_EQ(code, 0) << err.str();
    const std::string text = out.str();
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.find('\n'), text.size() - 1) << "exactly the start line";
    EXPECT_EQ(Json::parse(text), snapshotDocument());
  }
}

TEST(WatchRecheck, OnlyTimesCloseAroundTheCheckAreRacy) {
  constexpr long long kSecond = 1'000'000'000;
  const long long checked = 1'780'000'000 * kSecond;
  struct Case {
    long long fileNs;
    bool racy;
  };
  const Case cases[] = {
      {checked, true},
      {checked - 2 * kSecond, true},
      {checked - 2 * kSecond - 1, false},
      {checked - 60 * kSecond, false},
      {checked + 2 * kSecond, true},
      // A time stamp in the future must not make every later check reload.
      {checked + 2 * kSecond + 1, false},
      {checked + 3600 * kSecond, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(_isRacyFileTime(c.fileNs, checked), c.racy) << (c.fileNs - checked);
  }
}

TEST_F(WatchTest, RejectsBadArguments) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--interval", "0"}, {"--interval", "x"}, {"--now", "2026-13-01T00:00:00"}, {"--bogus"},
           {"--root"}}) {
    std::ostringstream out, err;
    EXPECT_EQ(runWatchCommand(args, out, err), 2) << args.front();
    EXPECT_TRUE(out.str().empty());
    EXPECT_NE(err.str().find("usage: zorvane-cli watch"), std::string::npos);
  }
}

}  // namespace
}  // namespace zorvane::cli
