/*
 * Keeps a note in the project that the pipeline was stopped and, later, how that stop ended, and
 * uses it to correct a status file left at "running". record writes a fresh note, and recordEnd
 * rewrites it with the stop time and reason kept. read parses the note leniently. applyTo turns a
 * running status into a failed one when the status file was not written after the stop, or after
 * its end.
 */
#include "store/pipeline_stop.h"

#include "store/json_file.h"
#include "store/json_values.h"
#include "store/project_layout.h"
#include "store/text_formats.h"

#include <sys/stat.h>

namespace zorvane::store {

namespace {

std::optional<TimePoint> _modifiedAt(const std::string& path) {
  struct stat info {};
  // Any stat failure, a missing file included, gives no time.
  if (::stat(path.c_str(), &info) != 0) {
    return std::nullopt;
  }
  return _timeFromEpoch(info.st_mtim.tv_sec, info.st_mtim.tv_nsec);
}

}  // namespace

void PipelineStop::record(const std::string& root, const std::string& reason, TimePoint at) {
  Json note = Json::object();
  // Times are stored as UTC ISO text. A new record replaces any earlier note, end fields included.
  note["stopped_at"] = isoTimeText(at, /*utc=*/true);
  note["reason"] = reason;
  writeJsonFile(ProjectLayout(root).pipelineStopPath(), note, {.linksWithin = root});
}

void PipelineStop::recordEnd(const std::string& root, const std::string& end, TimePoint at) {
  const std::optional<PipelineStop> stop = read(root);
  // Without a readable note that has a stop time there is nothing to end, and no note is created.
  if (!stop) {
    return;
  }
  Json note = Json::object();
  note["stopped_at"] = isoTimeText(stop->stoppedAt, /*utc=*/true);
  note["reason"] = stop->reason;
  note["ended_at"] = isoTimeText(at, /*utc=*/true);
  note["end"] = end;
  writeJsonFile(ProjectLayout(root).pipelineStopPath(), note, {.linksWithin = root});
}

std::optional<PipelineStop> PipelineStop::read(const std::string& root) {
  try {
    const Json note = _readJsonObject(ProjectLayout(root).pipelineStopPath(), /*optional=*/true);
    const std::optional<TimePoint> at = _parseDateTime(_stringValue(_field(note, "stopped_at")));
    // A note without a parseable stopped_at counts as no note. ended_at may be absent, which gives
    // none.
    if (!at) {
      return std::nullopt;
    }
    return PipelineStop{*at, _stringValue(_field(note, "reason")),
                        _parseDateTime(_stringValue(_field(note, "ended_at"))),
                        _stringValue(_field(note, "end"))};
  } catch (const std::exception&) {
    // The note only corrects a stale status; a broken one never fails a load.
    return std::nullopt;
  }
}

PipelineStatus PipelineStop::applyTo(PipelineStatus status, const std::string& statusPath,
                                     const std::string& root) {
  // Only a running status can be stale.
  if (status.status != "running") {
    return status;
  }
  const std::optional<PipelineStop> stop = read(root);
  const std::optional<TimePoint> written = _modifiedAt(statusPath);
  // The cut-off is the end time when one was recorded, otherwise the stop time; a status file
  // written after it is newer and stands. For example, with a stop at 10:00 and an end at 10:05, a
  // status written at 10:03 is corrected and one written at 10:06 is kept. A missing note or
  // status time leaves the status as it is.
  if (!stop || !written || *written > stop->endedAt.value_or(stop->stoppedAt)) {
    return status;
  }
  const std::string error = "已停止：" + (stop->reason.empty() ? std::string("刷新被中止") : stop->reason);
  status.status = "failed";
  status.currentStep.clear();
  // finishedAt uses isoTimeText's default form, not the note's UTC text.
  status.finishedAt = isoTimeText(stop->stoppedAt);
  status.lastError = error;
  // Only steps still running are changed; finished steps keep their outcome.
  for (PipelineStep& step : status.steps) {
    if (step.status == "running") {
      step.status = "failed";
      step.message = error;
    }
  }
  return status;
}

}  // namespace zorvane::store
