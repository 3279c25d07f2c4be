#pragma once

// One step of the pipeline's last run, from "steps" of pipeline_status.json.

#include "store/json_values.h"
#include "store/tone.h"

#include <string>

namespace zorvane::store {

struct PipelineStep {
  std::string name = "-";
  // "ok", "running", "timeout", "failed", or any other word the pipeline wrote.
  std::string status = "unknown";
  double elapsedSeconds = 0;
  // The step's error when it has one, otherwise its summary.
  std::string message;

  // One step object, read leniently (never fails); a non-object reads as an empty object.
  static PipelineStep fromJson(const Json& object);

  // "完成", "运行中", "超时" or "失败" for the known words; any other status unchanged.
  std::string statusLabel() const;
  // Positive for "ok", caution for "running", negative for everything else.
  Tone tone() const;
  // The elapsed time with one decimal and "s" (12.34 gives "12.3s"); "-" when not above 0.
  std::string elapsedText() const;

  bool operator==(const PipelineStep&) const = default;
};

}  // namespace zorvane::store
