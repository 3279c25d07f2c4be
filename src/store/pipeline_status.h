#pragma once

// Progress and outcome of the pipeline's last full run, from pipeline_status.json.

#include "store/json_values.h"
#include "store/pipeline_step.h"

#include <string>
#include <vector>

namespace zorvane::store {

// A default-constructed status is the empty status: "unknown", no texts, no steps.
struct PipelineStatus {
  // "running", "ok", "timeout", "unknown"; any other word is an abnormal end.
  std::string status = "unknown";
  std::string currentStep;
  std::string finishedAt;
  std::string lastSuccessAt;
  std::string lastError;
  // Steps whose status is given and is not "ok" (running and skipped steps count too).
  int failedCount = 0;
  std::vector<PipelineStep> steps;

  static PipelineStatus empty() { return PipelineStatus{}; }

  // The status object, read leniently (never fails); a non-object reads as the empty status.
  static PipelineStatus fromJson(const Json& object);

  // Short header text: "运行中 <step>" / "刷新运行中", "刷新正常", "上次超时", "状态未知",
  // otherwise "刷新异常".
  std::string summary() const;
  // True for "ok" and "running".
  bool isHealthy() const;

  bool operator==(const PipelineStatus&) const = default;
};

}  // namespace zorvane::store
