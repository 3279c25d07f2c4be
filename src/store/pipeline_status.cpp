/*
 * Reads the pipeline status object into a PipelineStatus, putting defaults in place of missing or
 * mistyped fields. It also derives the header text and the health flag from the status word.
 */
#include "store/pipeline_status.h"

namespace zorvane::store {

PipelineStatus PipelineStatus::fromJson(const Json& value) {
  const Json& object = _mapValue(value);
  const Json& stepValues = _field(object, "steps");

  PipelineStatus result{
      .status = _stringValue(_field(object, "status"), "unknown"),
      .currentStep = _stringValue(_field(object, "current_step")),
      .finishedAt = _stringValue(_field(object, "finished_at")),
      .lastSuccessAt = _stringValue(_field(object, "last_success_at")),
      .lastError = _stringValue(_field(object, "last_error")),
      .failedCount = 0,
      .steps = {},
  };
  if (stepValues.is_array()) {
    result.steps.reserve(stepValues.size());
    for (const Json& element : stepValues) {
      const std::string stepStatus = _stringValue(_field(_mapValue(element), "status"));
      // A step without a status string is not counted. Any word other than "ok" is counted, so
      // steps ok, running and failed give 2.
      if (!stepStatus.empty() && stepStatus != "ok") ++result.failedCount;
      result.steps.push_back(PipelineStep::fromJson(element));
    }
  }
  return result;
}

std::string PipelineStatus::summary() const {
  if (status == "running") return currentStep.empty() ? "刷新运行中" : "运行中 " + currentStep;
  if (status == "ok") return "刷新正常";
  if (status == "timeout") return "上次超时";
  if (status == "unknown") return "状态未知";
  // Any word not matched above, "failed" included, ends here.
  return "刷新异常";
}

bool PipelineStatus::isHealthy() const { return status == "ok" || status == "running"; }

}  // namespace zorvane::store
