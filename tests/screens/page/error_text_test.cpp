#include "screens/page/error_text.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace zorvane::screens {
namespace {

TEST(ErrorText, IsTheMessageAsItIsAndNeverNull) {
  struct Case {
    std::string message;
    QString expected;
  };
  const Case cases[] = {
      {"磁盘已满", QStringLiteral("磁盘已满")},
      {"Not a directory: /tmp/报告/x.csv", QStringLiteral("Not a directory: /tmp/报告/x.csv")},
      // An empty message stays empty, and still tells a failure from success (null).
      {"", QStringLiteral("")},
  };
  for (const Case& c : cases) {
    const QString text = errorText(std::runtime_error(c.message));
    EXPECT_EQ(text, c.expected) << c.message;
    EXPECT_FALSE(text.isNull()) << c.message;
  }
}

}  // namespace
}  // namespace zorvane::screens
