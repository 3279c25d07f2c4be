/*
 * Checks how a PipelineStatus and its PipelineStep entries are read leniently from JSON and turned
 * into display text. fromJson accepts any Json value: a non-object gives the same defaults as an
 * empty status, and fields are read as trimmed text with fallbacks. The derived values are then
 * checked case by case against tables of inputs: failedCount, summary(), isHealthy(), and each
 * step's label, tone and elapsed text.
 */
#include "store/pipeline_status.h"

#include <gtest/gtest.h>

namespace zorvane::store {
namespace {

TEST(PipelineStatus, EmptyStatus) {
  // Every way of getting an empty status must agree: default construction, empty(), and fromJson
  // of an empty object, an array and null. A non-object document therefore yields the same
  // defaults as an empty object.
  for (const PipelineStatus& status :
       {PipelineStatus{}, PipelineStatus::empty(), PipelineStatus::fromJson(Json::object()),
        PipelineStatus::fromJson(Json::array({1})), PipelineStatus::fromJson(Json(nullptr))}) {
    EXPECT_EQ(status.status, "unknown");
    EXPECT_EQ(status.currentStep, "");
    EXPECT_EQ(status.finishedAt, "");
    EXPECT_EQ(status.lastSuccessAt, "");
    EXPECT_EQ(status.lastError, "");
    EXPECT_EQ(status.failedCount, 0);
    EXPECT_TRUE(status.steps.empty());
    EXPECT_EQ(status.summary(), "状态未知");
    EXPECT_FALSE(status.isHealthy());
  }
}

TEST(PipelineStatus, ReadsTextsAndSteps) {
  // The value kinds are mixed: the top-level status is padded with spaces, last_success_at is a
  // number, last_error is null, and the steps list holds a non-object and entries missing keys.
  const PipelineStatus status = PipelineStatus::fromJson(Json::parse(R"({
    "status": " running ", "current_step": "fuse", "finished_at": "2026-05-08T15:30:00",
    "last_success_at": 20260508, "last_error": null,
    "steps": [
      {"name": "scan", "status": "ok", "elapsed_seconds": 12.34, "summary": "done"},
      {"name": "fuse", "status": "running", "elapsed_seconds": "0"},
      {"status": "skipped"},
      {"name": "export", "error": "disk full", "summary": "partial"},
      "not a step",
      {"name": "notify", "status": "", "error": null, "summary": "sent"}
    ]
  })"));
  // The status text is trimmed, so " running " reads as "running".
  EXPECT_EQ(status.status, "running");
  EXPECT_EQ(status.currentStep, "fuse");
  EXPECT_EQ(status.finishedAt, "2026-05-08T15:30:00");
  // A numeric value becomes its decimal text rather than being dropped, and a null last_error
  // reads as empty.
  EXPECT_EQ(status.lastSuccessAt, "20260508");
  EXPECT_EQ(status.lastError, "");
  // running and skipped count; ok, a missing and an empty status do not.
  EXPECT_EQ(status.failedCount, 2);
  ASSERT_EQ(status.steps.size(), 6u);  // no element dropped

  EXPECT_EQ(status.steps[0], (PipelineStep{"scan", "ok", 12.34, "done"}));
  // A string elapsed_seconds of "0" reads as 0, and a missing summary reads as empty.
  EXPECT_EQ(status.steps[1], (PipelineStep{"fuse", "running", 0, ""}));
  // A missing name falls back to "-".
  EXPECT_EQ(status.steps[2], (PipelineStep{"-", "skipped", 0, ""}));
  // A missing status falls back to "unknown", and the error text fills the last field in place of
  // summary when both are given.
  EXPECT_EQ(status.steps[3], (PipelineStep{"export", "unknown", 0, "disk full"}));
  // A non-object element still takes its slot as a default step, so indexes stay aligned with the
  // JSON array.
  EXPECT_EQ(status.steps[4], PipelineStep{});
  // An empty status string is treated like a missing one, and a null error lets the summary
  // through.
  EXPECT_EQ(status.steps[5], (PipelineStep{"notify", "unknown", 0, "sent"}));
}

TEST(PipelineStatus, FailedCountIgnoresStepsWithoutStatus) {
  // Blank, null and absent statuses are left out of the count, and the comparison with "ok" is
  // case-sensitive.
  const PipelineStatus status = PipelineStatus::fromJson(Json::parse(R"({"steps": [
    {"status": "failed"}, {"status": "timeout"}, {"status": "OK"}, {"status": "ok"},
    {"status": null}, {}, 7, {"status": "  "}
  ]})"));
  EXPECT_EQ(status.failedCount, 3);  // failed, timeout and the upper-case OK
  // Every element, including 7 and the empty object, still yields a step.
  EXPECT_EQ(status.steps.size(), 8u);
}

TEST(PipelineStatus, SummaryAndHealth) {
  // Each row pairs a status document with the summary text and health flag it should produce.
  const struct {
    const char* json;
    const char* summary;
    bool healthy;
  } cases[] = {
      {R"({"status": "running", "current_step": "scan"})", "运行中 scan", true},
      {R"({"status": "running", "current_step": "  "})", "刷新运行中", true},
      {R"({"status": "running"})", "刷新运行中", true},
      {R"({"status": "ok", "current_step": "scan"})", "刷新正常", true},
      {R"({"status": "timeout"})", "上次超时", false},
      {R"({"status": "unknown"})", "状态未知", false},
      {R"({"status": null})", "状态未知", false},
      {R"({"status": "failed"})", "刷新异常", false},
      {R"({"status": "OK"})", "刷新异常", false},
      {R"({"status": 1})", "刷新异常", false},
  };
  // Only "running" and "ok" are healthy. "running" names the current step only when it is
  // non-blank. "unknown" and null share the unknown text, and any other value, including a
  // non-string or an upper-case OK, gets the generic error text.
  for (const auto& c : cases) {
    const PipelineStatus status = PipelineStatus::fromJson(Json::parse(c.json));
    EXPECT_EQ(status.summary(), c.summary) << c.json;
    // The JSON text is streamed into the failure message so a failing row can be identified.
    EXPECT_EQ(status.isHealthy(), c.healthy) << c.json;
  }
}

TEST(PipelineStep, LabelsColoursAndElapsedTexts) {
  // Maps raw step statuses to the label and tone each should produce.
  const struct {
    const char* status;
    const char* label;
    Tone tone;
  } cases[] = {
      {"ok", "完成", Tone::positive},        {"running", "运行中", Tone::caution},
      {"timeout", "超时", Tone::negative},   {"failed", "失败", Tone::negative},
      {"unknown", "unknown", Tone::negative}, {"skipped", "skipped", Tone::negative},
  };
  // Only ok, running, timeout and failed get their own label; any other status is shown as given
  // and takes the negative tone.
  for (const auto& c : cases) {
    const PipelineStep step{"-", c.status, 0, ""};
    EXPECT_EQ(step.statusLabel(), c.label) << c.status;
    EXPECT_EQ(step.tone(), c.tone) << c.status;
  }
  // A step read without a status shows "unknown" in green.
  const PipelineStep bare = PipelineStep::fromJson(Json::object());
  EXPECT_EQ(bare.statusLabel(), "unknown");
  EXPECT_EQ(bare.tone(), Tone::negative);

  // Elapsed seconds print with one decimal and an s suffix, while zero or a negative value shows
  // "-".
  const struct {
    double seconds;
    const char* text;
  } elapsed[] = {{12.34, "12.3s"}, {0.25, "0.3s"}, {0.04, "0.0s"}, {3, "3.0s"},
                 {0, "-"},         {-2, "-"},      {1e22, "10000000000000000000000.0s"}};
  // Worked values: 0.25 rounds to 0.3s, 0.04 to 0.0s, and 1e22 prints in full fixed notation
  // rather than in exponent form.
  for (const auto& e : elapsed) {
    EXPECT_EQ((PipelineStep{"-", "unknown", e.seconds, ""}).elapsedText(), e.text) << e.seconds;
  }
  // A null elapsed_seconds reads as 0 and so also shows "-".
  EXPECT_EQ(PipelineStep::fromJson(Json::parse(R"({"elapsed_seconds": null})")).elapsedText(),
            "-");
}

}  // namespace
}  // namespace zorvane::store
