// The program's note that it stopped the pipeline: a "running" status file written no later than
// the note reads as the stopped, failed run; a status written after it (a new run, or the
// pipeline recording its own end) is believed.

#include "snapshot/dashboard_snapshot.h"
#include "snapshot/snapshot_loader.h"
#include "store/pipeline_stop.h"
#include "store/store_test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>

#include <chrono>
#include <string>

namespace zorvane::snapshot {
namespace {

using store::_timeFromEpoch;
using store::PipelineStatus;
using store::PipelineStop;
using store::testing::TempFolder;

// Relative to the temporary root; it is joined to folder.path() both when the status is written
// and when its modification time is set.
const char* const kStatus = "/reports/latest/pipeline_status.json";
// A mid-run status with one finished step and one running step, so the table can show which steps
// a stop rewrites and which it leaves alone.
const char* const kRunning = R"({"status": "running", "current_step": "影子评分", "last_error": "",
  "steps": [{"name": "行情同步", "status": "ok"}, {"name": "影子评分", "status": "running"}]})";

// Sets the file's modification time to `at` (seconds since 1970).
void _touch(const std::string& file, std::int64_t at) {
  // utimes takes the access time and then the modification time; both get the same whole second
  // with zero microseconds.
  const struct timeval times[2] = {{static_cast<time_t>(at), 0}, {static_cast<time_t>(at), 0}};
  ASSERT_EQ(::utimes(file.c_str(), times), 0);
}

// One table row: the status file's text and modification time, whether a stop note exists, and
// what the loader must report.
struct StopCase {
  const char* name;
  const char* status;
  std::int64_t statusWrittenAt;  // seconds since 1970
  // When true, the note is recorded at exactly kStopAt, so statusWrittenAt is compared against
  // that instant.
  bool noted;                    // a note at kStopAt
  const char* expectedStatus;
  const char* expectedLastError;
};

// Passed to _timeFromEpoch for the note and used as the base for each row's status modification
// time.
constexpr std::int64_t kStopAt = 1782700000;

// Running turns into failed only in the first two rows: the file still says running and its
// modification time is no later than the note's. The lastError there is the recorded reason with a
// fixed prefix.
TEST(PipelineStop, ARunningStatusWrittenBeforeTheStopReadsAsStopped) {
  const StopCase cases[] = {
      {"written before the stop", kRunning, kStopAt - 30, true, "failed", "已停止：程序退出"},
      {"written at the stop", kRunning, kStopAt, true, "failed", "已停止：程序退出"},
      {"a new run after the stop", kRunning, kStopAt + 1, true, "running", ""},
      {"no note", kRunning, kStopAt - 30, false, "running", ""},
      {"the pipeline recorded its end", R"({"status": "failed", "last_error": "已停止：收到终止信号"})",
       kStopAt - 30, true, "failed", "已停止：收到终止信号"},
      {"an older finished run", R"({"status": "ok"})", kStopAt - 30, true, "ok", ""},
  };
  // Each row runs in a fresh folder, so a note or status from one row cannot carry over into the
  // next.
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    folder.write(kStatus, c.status);
    // The loader needs the shadow report before it reads anything else, so every row writes one
    // with an empty top_rows.
    folder.write("/reports/latest/market_scan_shadow.json", R"({"top_rows": []})");
    // The time is set after writing, because the write itself stamps the current time.
    _touch(folder.path() + kStatus, c.statusWrittenAt);
    if (c.noted) {
      // The note carries an explicit time, not the clock's, so it can be compared exactly with the
      // backdated status file.
      PipelineStop::record(folder.path(), "程序退出", _timeFromEpoch(kStopAt));
    }
    // The whole loader runs here, because the status file and the note are weighed against each
    // other while the snapshot is built.
    const PipelineStatus read = SnapshotLoader(folder.path()).load()->pipeline;
    EXPECT_EQ(read.status, c.expectedStatus);
    EXPECT_EQ(read.lastError, c.expectedLastError);
    // Step checks apply only when a running status was turned into a failure. The row where the
    // pipeline recorded its own end has no steps to check.
    if (std::string(c.expectedStatus) == "failed" && std::string(c.status) == kRunning) {
      EXPECT_EQ(read.summary(), "刷新异常");
      EXPECT_FALSE(read.isHealthy());
      // A stopped run has no current step. The finished step keeps ok, while the step that was
      // running becomes failed and carries the prefixed reason as its message.
      EXPECT_EQ(read.currentStep, "");
      ASSERT_EQ(read.steps.size(), 2u);
      EXPECT_EQ(read.steps[0].status, "ok");
      EXPECT_EQ(read.steps[1].status, "failed");
      EXPECT_EQ(read.steps[1].statusLabel(), "失败");
      EXPECT_EQ(read.steps[1].message, "已停止：程序退出");
    }
  }
}

// Without a note, read gives nothing. A note written by record comes back with the same time and
// reason, and a note that does not decode is treated as absent rather than thrown.
TEST(PipelineStop, NoteRoundTripsAndABrokenNoteIsIgnored) {
  TempFolder folder;
  EXPECT_FALSE(PipelineStop::read(folder.path()).has_value());
  // The second argument adds a fraction of a second, which the read-back note must keep exactly.
  PipelineStop::record(folder.path(), "超过时间限制", _timeFromEpoch(kStopAt, 123000000));
  const auto note = PipelineStop::read(folder.path());
  ASSERT_TRUE(note.has_value());
  EXPECT_EQ(note->stoppedAt, _timeFromEpoch(kStopAt, 123000000));
  EXPECT_EQ(note->reason, "超过时间限制");

  // Overwrites the note that record wrote at this path with text that is not JSON.
  folder.write("/data-cache/app/pipeline_stop.json", "{not json");
  EXPECT_FALSE(PipelineStop::read(folder.path()).has_value());
  folder.write(kStatus, kRunning);
  folder.write("/reports/latest/market_scan_shadow.json", R"({"top_rows": []})");
  // With the broken note ignored, a running status stays running instead of the load failing.
  EXPECT_EQ(SnapshotLoader(folder.path()).load()->pipeline.status, "running");
}

}  // namespace
}  // namespace zorvane::snapshot
