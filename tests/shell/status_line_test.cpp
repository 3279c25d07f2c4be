#include "shell/status_line.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace zorvane::shell {
namespace {

// A detail stays with the message it came with.
TEST(StatusLine, ADetailShowsOnlyWithItsOwnMessage) {
  struct Step {
    std::function<void(StatusLine&)> act;
    QString message;
    QString detail;
  };
  const QString failed = QStringLiteral("打开报告目录失败：找不到程序 xdg-open");
  const QString detail = QStringLiteral("execvp: No such file or directory");
  const std::vector<Step> steps = {
      {[&](StatusLine& s) { s.sayWithDetail(failed, detail); }, failed, detail},
      // Another message hides it...
      {[](StatusLine& s) { s.say(QStringLiteral("自动刷新中...")); }, QStringLiteral("自动刷新中..."), {}},
      // ...and the same message brings it back.
      {[&](StatusLine& s) { s.say(failed); }, failed, detail},
      // Said again without a detail, the message has none.
      {[&](StatusLine& s) { s.sayWithDetail(failed, QString()); }, failed, {}},
      {[&](StatusLine& s) { s.say(failed); }, failed, {}},
  };
  StatusLine status;
  EXPECT_FALSE(status.message().has_value());
  EXPECT_TRUE(status.detail().isEmpty());
  int index = 0;
  for (const Step& step : steps) {
    step.act(status);
    EXPECT_EQ(status.message(), step.message) << index;
    EXPECT_EQ(status.detail(), step.detail) << index;
    ++index;
  }
}

}  // namespace
}  // namespace zorvane::shell
