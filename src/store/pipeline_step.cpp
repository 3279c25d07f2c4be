/*
 * Reads one step object of the pipeline status and turns its status word and elapsed time into a
 * display label, a tone and a short text.
 */
#include "store/pipeline_step.h"

#include "store/text_formats.h"

namespace zorvane::store {

PipelineStep PipelineStep::fromJson(const Json& value) {
  const Json& object = _mapValue(value);
  const Json& error = _field(object, "error");
  // An "error" field that is present and not null takes the message's place; otherwise "summary"
  // is used.
  return PipelineStep{
      .name = _stringValue(_field(object, "name"), "-"),
      .status = _stringValue(_field(object, "status"), "unknown"),
      .elapsedSeconds = _numberValue(_field(object, "elapsed_seconds")),
      .message = error.is_null() ? _stringValue(_field(object, "summary")) : _stringValue(error),
  };
}

std::string PipelineStep::statusLabel() const {
  if (status == "ok") return "完成";
  if (status == "running") return "运行中";
  if (status == "timeout") return "超时";
  if (status == "failed") return "失败";
  return status;
}

Tone PipelineStep::tone() const {
  if (status == "ok") return Tone::positive;
  if (status == "running") return Tone::caution;
  return Tone::negative;
}

std::string PipelineStep::elapsedText() const {
  // Written as !(x > 0) so that NaN gives "-" too, as do zero and negatives.
  if (!(elapsedSeconds > 0)) return "-";
  return formatNumber(elapsedSeconds, 1) + "s";
}

}  // namespace zorvane::store
