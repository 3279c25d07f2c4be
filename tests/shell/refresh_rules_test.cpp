/*
 * Checks the shell's small rules without running the program: which line of a process's output is
 * shown, how output is trimmed to a bounded tail, which minute of a trading day starts a timed
 * refresh, and the order, labels and intervals of the refresh modes and pages. Each test gives
 * inputs and compares with exact expected results, often in case tables.
 */
#include "project_fixture.h"

#include "screens/page/app_page.h"
#include "shell/auto_refresh_mode.h"
#include "shell/process_output.h"
#include "shell/smart_refresh_slot.h"
#include "store/text_formats.h"

#include <gtest/gtest.h>

namespace zorvane::shell {
namespace {

using testing::localTime;

// Standard output wins whenever it has a non-empty line; standard error is used only when standard
// output is blank, and both blank gives "无输出".
TEST(LastProcessLine, PrefersLastNonEmptyLineOfStandardOutput) {
  struct Case {
    QString err;
    QString out;
    QString expected;
  };
  // 200 characters are over the limit, so the expected line is 120 characters plus "...".
  const QString long200(200, QLatin1Char('x'));
  const Case cases[] = {
      {"", "step 1\ndone\n\n  \n", "done"},
      {"warning: slow\n", "", "warning: slow"},
      {"error at the end\n", "progress\n", "progress"},
      {"", "", "无输出"},
      {" \n\t\n", "\n\n", "无输出"},
      {"", "  padded line  \r\n", "padded line"},
      {"", long200, QString(120, QLatin1Char('x')) + "..."},
      {"", QString(120, QLatin1Char('y')), QString(120, QLatin1Char('y'))},
      {"", QStringLiteral("影子评分失败\u3000"), QStringLiteral("影子评分失败")},
  };
  // The failure message prints both streams joined by "|" so a failing case can be found.
  for (const Case& c : cases) {
    EXPECT_EQ(_lastProcessLine(c.err, c.out), c.expected) << c.err.toStdString() << "|" << c.out.toStdString();
  }
  // 120 kept characters plus the three dots make 123.
  EXPECT_EQ(_lastProcessLine("", long200).size(), 123);
}

// The tail limit is counted in bytes, so a piece larger than the limit keeps only its own last
// bytes.
TEST(ProcessOutputTail, KeepsOnlyTheLastBytesOfAStream) {
  QByteArray tail;
  // Many small pieces: the kept part never grows beyond the limit and ends with the newest bytes.
  for (int i = 0; i < 5000; ++i) {
    _appendToTail(tail, QByteArray("line ") + QByteArray::number(i) + '\n');
    ASSERT_LE(tail.size(), kProcessOutputTailBytes);
  }
  EXPECT_TRUE(tail.endsWith("line 4999\n"));
  EXPECT_EQ(_lastProcessLine(QString::fromUtf8(tail), QString()), "line 4999");

  // One piece larger than the limit keeps its own end.
  _appendToTail(tail, QByteArray(kProcessOutputTailBytes * 3, 'x') + "\n失败原因\n");
  // A piece three times the limit leaves exactly the limit, and its last line is still readable.
  EXPECT_EQ(tail.size(), kProcessOutputTailBytes);
  EXPECT_EQ(_lastProcessLine(QString::fromUtf8(tail), QString()), "失败原因");

  // A small limit shows the arithmetic plainly.
  QByteArray small("abc");
  // "abc" plus "defg" is 7 bytes; the limit of 5 drops the first two, leaving "cdefg".
  _appendToTail(small, "defg", 5);
  EXPECT_EQ(small, "cdefg");
  // Appending nothing to a tail already at the limit changes nothing.
  _appendToTail(small, "", 5);
  EXPECT_EQ(small, "cdefg");
}

// Each slot is due from about a minute before its time until two minutes after: 09:34:20 and
// 09:36:59 give the 09:35 key, while 09:33:59 and 09:37:00 give none.
TEST(SmartRefreshSlot, DueDuringThreeMinutesOfTradingDaysOnly) {
  struct Case {
    store::TimePoint time;
    std::optional<QString> key;
  };
  // 2026-06-29 is a Monday.
  const Case cases[] = {
      {localTime(2026, 6, 29, 9, 33, 59), std::nullopt},
      {localTime(2026, 6, 29, 9, 34, 20), QStringLiteral("2026-06-29 09:35 开盘确认")},
      {localTime(2026, 6, 29, 9, 35, 0), QStringLiteral("2026-06-29 09:35 开盘确认")},
      {localTime(2026, 6, 29, 9, 36, 59), QStringLiteral("2026-06-29 09:35 开盘确认")},
      {localTime(2026, 6, 29, 9, 37, 0), std::nullopt},
      {localTime(2026, 6, 29, 10, 29, 0), QStringLiteral("2026-06-29 10:30 早盘复核")},
      {localTime(2026, 6, 29, 13, 31, 0), QStringLiteral("2026-06-29 13:30 午后复核")},
      {localTime(2026, 6, 29, 14, 0, 0), QStringLiteral("2026-06-29 14:00 正式观察")},
      {localTime(2026, 6, 29, 14, 30, 30), QStringLiteral("2026-06-29 14:30 尾盘观察")},
      {localTime(2026, 6, 29, 14, 56, 0), QStringLiteral("2026-06-29 14:55 收盘前复核")},
      {localTime(2026, 6, 29, 11, 31, 0), std::nullopt},
      {localTime(2026, 6, 29, 12, 0, 0), std::nullopt},
      {localTime(2026, 6, 29, 15, 5, 0), std::nullopt},
      {localTime(2026, 7, 4, 10, 30, 0), std::nullopt},  // Saturday
      {localTime(2026, 7, 5, 9, 35, 0), std::nullopt},   // Sunday
      {localTime(2026, 7, 6, 9, 35, 0), QStringLiteral("2026-07-06 09:35 开盘确认")},
  };
  for (const Case& c : cases) {
    // The date text names the failing case.
    EXPECT_EQ(_smartRefreshSlot(c.time), c.key) << store::_dateText(c.time);
  }
}

// With the calendar on, a closure weekday has no slot; with it off, only the weekday counts.
TEST(SmartRefreshSlot, WithTheCalendarOnAClosureDayRunsNoSlot) {
  // 2026-10-05 is a Monday of the National Day closure; 2026-10-09 a Friday after it.
  const store::TradingCalendar on = store::TradingCalendar::builtIn(true);
  const store::TradingCalendar off = store::TradingCalendar::builtIn(false);
  EXPECT_EQ(_smartRefreshSlot(localTime(2026, 10, 5, 10, 30, 0), on), std::nullopt);
  EXPECT_EQ(_smartRefreshSlot(localTime(2026, 10, 5, 10, 30, 0), off),
            QStringLiteral("2026-10-05 10:30 早盘复核"));
  EXPECT_EQ(_smartRefreshSlot(localTime(2026, 10, 9, 10, 30, 0), on),
            QStringLiteral("2026-10-09 10:30 早盘复核"));
}

// The smart mode reads every 30 seconds like the 30-second mode; "关闭" has a zero interval.
TEST(AutoRefreshModes, LabelsAndIntervalsInMenuOrder) {
  QStringList labels;
  std::vector<long> seconds;
  for (AutoRefreshMode mode : kAutoRefreshModes) {
    labels << label(mode);
    seconds.push_back(static_cast<long>(interval(mode).count()));
  }
  EXPECT_EQ(labels, (QStringList{"关闭", "30秒读报告", "60秒读报告", "智能盘中"}));
  EXPECT_EQ(seconds, (std::vector<long>{0, 30, 60, 30}));
}

// Only the sixth label's text is left unchecked, and an English page name is not accepted.
TEST(AppPages, LabelsInNavigationOrderAndNamesRoundTrip) {
  QStringList labels;
  for (screens::AppPage page : screens::kAppPages) {
    labels << label(page);
    EXPECT_EQ(screens::appPageFromName(screens::appPageName(page)), page);
  }
  EXPECT_EQ(labels.mid(0, 5), (QStringList{"今日看板", "影子推荐", "持仓提醒", "历史验证", "系统状态"}));
  EXPECT_EQ(labels[6], QStringLiteral("设置"));
  EXPECT_FALSE(labels[5].isEmpty());
  EXPECT_FALSE(screens::appPageFromName("Dashboard").has_value());
}

}  // namespace
}  // namespace zorvane::shell
