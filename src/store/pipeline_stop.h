#pragma once

// The program's own note that it stopped the pipeline's full refresh itself (at the time limit
// or when the program quit), kept in the project layout's pipelineStopPath() as
// {"stopped_at": UTC ISO time, "reason": text}, and once the stopped child has ended also
// {"ended_at": UTC ISO time, "end": "signal 9" or "exit 0"}. A well-behaved pipeline records its
// own end when it is stopped; one that is killed first leaves its status file saying "running"
// for good, and it may still rewrite it between the stop and its end. A "running" status file
// last written no later than the child's end (no later than the stop while the end is not
// known) describes that stopped run, and is read as a failed run with the stop as its error; a
// later write (a new run) is believed again.

#include "store/clock.h"
#include "store/pipeline_status.h"

#include <optional>
#include <string>

namespace zorvane::store {

struct PipelineStop {
  TimePoint stoppedAt;
  std::string reason;
  // When the stopped child ended, and how; none until it has.
  std::optional<TimePoint> endedAt;
  std::string end;

  // Writes the note (whole file, replacing an earlier one). Throws on write errors.
  static void record(const std::string& root, const std::string& reason, TimePoint at);
  // Adds the stopped child's end to the note ("signal 9", "exit 0"). Throws on write errors;
  // does nothing without a note.
  static void recordEnd(const std::string& root, const std::string& end, TimePoint at);
  // The note; none when it is missing or unreadable.
  static std::optional<PipelineStop> read(const std::string& root);

  // `status` as read from the file at `statusPath` of the project `root`, with a stopped run
  // read as described above.
  static PipelineStatus applyTo(PipelineStatus status, const std::string& statusPath,
                                const std::string& root);
};

}  // namespace zorvane::store
