/*
 * Checks that SaveFailure::of turns a system error text into a short Chinese reason, quoting the
 * link target in the symbolic-link case and keeping an already-Chinese text as the reason. The
 * full system text is kept unchanged as the detail in every case.
 */
#include "screens/page/save_failure.h"

#include <gtest/gtest.h>

namespace zorvane::screens {
namespace {

TEST(SaveFailure, ReasonsInChineseWithTheSystemTextKept) {
  const struct {
    const char* system;
    const char* reason;
  } cases[] = {
      {"symbolic link leads outside the project folder to /home/u/elsewhere.json: "
       "/p/data-cache/manual-trading/manual_positions.json",
       "目标文件是指向项目目录以外的链接（/home/u/elsewhere.json）"},
      {"Permission denied: /p/data-cache/app/user_accounts.json", "没有写入权限"},
      {"Read-only file system: /p/x.json", "文件系统只读"},
      {"No space left on device: /p/x.json", "磁盘空间不足"},
      {"磁盘已满", "磁盘已满"},
      {"Input/output error: /p/x.json", "写入文件时出错"},
  };
  for (const auto& c : cases) {
    const SaveFailure failure = SaveFailure::of(QString::fromUtf8(c.system));
    EXPECT_EQ(failure.reason, QString::fromUtf8(c.reason)) << c.system;
    // The detail is the input verbatim, so the original message stays available beside the short
    // reason.
    EXPECT_EQ(failure.detail, QString::fromUtf8(c.system));
  }
}

}  // namespace
}  // namespace zorvane::screens
