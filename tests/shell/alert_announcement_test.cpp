/*
 * Tests AlertAnnouncement, which turns a list of alert rows into a notification summary and body,
 * and AlertAnnouncer, which is fed one snapshot's alert list and day at a time and announces only
 * rows it has not announced before on that day. The announcement cases are parameterised by rows
 * and the expected texts. Each announcer run feeds its steps, in order, to one announcer and
 * compares the titles of the rows it picks.
 */
#include "screens/page/qt_text.h"
#include "shell/alert_announcement.h"
#include "shell/alert_announcer.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zorvane::shell {
namespace {

// Code and time have defaults; the detail and time vary between steps to show that neither makes
// an alert new.
analytics::AlertRow _row(const std::string& title, const std::string& detail,
                         const std::string& code = "600519", const std::string& time = "10:15:07") {
  analytics::AlertRow row;
  row.title = title;
  row.detail = detail;
  row.time = time;
  row.code = code;
  return row;
}

struct AnnouncementCase {
  const char* name;
  std::vector<analytics::AlertRow> rows;
  QString summary;
  QString body;
};

class AlertAnnouncementTexts : public ::testing::TestWithParam<AnnouncementCase> {};

TEST_P(AlertAnnouncementTexts, SummaryAndBody) {
  const AnnouncementCase& c = GetParam();
  const auto announcement = AlertAnnouncement::of(c.rows);
  ASSERT_TRUE(announcement.has_value());
  // The announcement carries every input row, however many the body names.
  EXPECT_EQ(announcement->rows.size(), c.rows.size());
  EXPECT_EQ(announcement->summary, c.summary);
  EXPECT_EQ(announcement->body, c.body);
}

// One row gives its title and detail on two lines. Several rows give their titles only, one per
// line. Beyond three rows, the first three titles are followed by a line counting the rest: 5 − 3
// = 2.
INSTANTIATE_TEST_SUITE_P(
    Texts, AlertAnnouncementTexts,
    ::testing::Values(
        AnnouncementCase{"OneShowsTitleAndDetail",
                         {_row("五粮液 跌破硬止损", "现价 129.00 <= 止损 130.000")},
                         "Zorvane：新提醒 1 条", "五粮液 跌破硬止损\n现价 129.00 <= 止损 130.000"},
        AnnouncementCase{"SeveralShowTheirTitlesInListOrder",
                         {_row("贵州茅台 跌破硬止损", "d1"), _row("五粮液 跌破硬止损", "d2")},
                         "Zorvane：新提醒 2 条", "贵州茅台 跌破硬止损\n五粮液 跌破硬止损"},
        AnnouncementCase{"MoreThanThreeNameTheRest",
                         {_row("t1", "d"), _row("t2", "d"), _row("t3", "d"), _row("t4", "d"), _row("t5", "d")},
                         "Zorvane：新提醒 5 条", "t1\nt2\nt3\n另有 2 条提醒"}),
    [](const ::testing::TestParamInfo<AnnouncementCase>& info) { return std::string(info.param.name); });

TEST(AlertAnnouncementTexts, NothingToAnnounceWithoutRows) {
  // An empty list yields no announcement at all, not an empty one.
  EXPECT_FALSE(AlertAnnouncement::of({}).has_value());
}

// One run of re-reads: each step is the alert list of a newly shown snapshot and its day, and
// the titles announced for it ("" for none).
struct AnnouncerStep {
  std::vector<analytics::AlertRow> rows;
  std::string day;
  QString announced;
};

struct AnnouncerCase {
  const char* name;
  std::vector<AnnouncerStep> steps;
};

class AlertAnnouncerRuns : public ::testing::TestWithParam<AnnouncerCase> {};

TEST_P(AlertAnnouncerRuns, AnnouncesEachKindAndStockOncePerDay) {
  // One announcer serves the whole run, because what it remembers from earlier steps is what
  // decides each answer.
  AlertAnnouncer announcer;
  int index = 0;
  for (const AnnouncerStep& step : GetParam().steps) {
    SCOPED_TRACE("step " + std::to_string(index++));
    const auto announcement = announcer.next(step.rows, step.day);
    // An empty expected text means the step must produce no announcement.
    if (step.announced.isEmpty()) {
      EXPECT_FALSE(announcement.has_value()) << announcement->body.toStdString();
      continue;
    }
    ASSERT_TRUE(announcement.has_value());
    QStringList titles;
    for (const analytics::AlertRow& row : announcement->rows) {
      titles << screens::toQString(row.title);
    }
    EXPECT_EQ(titles.join(QLatin1Char('|')), step.announced);
  }
}

// Two consecutive days; the announcer only needs them to differ.
const std::string kDay = "2026-06-29";
const std::string kNextDay = "2026-06-30";

// These runs show an alert is told apart by its title together with its code. The first snapshot
// only sets the baseline, and a changed detail or time is no new alert. An alert that disappears
// and comes back on the same day stays quiet, while a new day announces a standing alert again. A
// new title or a new code counts as new, and duplicate rows in one step are announced once.
INSTANTIATE_TEST_SUITE_P(
    Runs, AlertAnnouncerRuns,
    ::testing::Values(
        AnnouncerCase{"FirstSnapshotIsTheBaseline",
                      {{{_row("影子首位", "贵州茅台 600519 评分 88.50")}, kDay, ""},
                       {{_row("影子首位", "贵州茅台 600519 评分 88.50", "600519", "10:16:00")}, kDay, ""}}},
        // The detail holds the price: a new price on every tick is still the same alert.
        AnnouncerCase{"APriceTickIsNotANewAlert",
                      {{{}, kDay, ""},
                       {{_row("五粮液 跌破硬止损", "现价 58.00 <= 止损 58.330", "000858")}, kDay, "五粮液 跌破硬止损"},
                       {{_row("五粮液 跌破硬止损", "现价 57.90 <= 止损 58.330", "000858")}, kDay, ""}}},
        AnnouncerCase{"AnAlertThatComesBackTheSameDayIsNotRepeated",
                      {{{}, kDay, ""},
                       {{_row("五粮液 跌破硬止损", "a", "000858")}, kDay, "五粮液 跌破硬止损"},
                       {{}, kDay, ""},
                       {{_row("五粮液 跌破硬止损", "b", "000858")}, kDay, ""}}},
        AnnouncerCase{"ANewDayAnnouncesAStandingAlertOnceMore",
                      {{{_row("五粮液 跌破硬止损", "a", "000858")}, kDay, ""},
                       {{_row("五粮液 跌破硬止损", "a", "000858")}, kNextDay, "五粮液 跌破硬止损"},
                       {{_row("五粮液 跌破硬止损", "b", "000858")}, kNextDay, ""}}},
        AnnouncerCase{"SameTitleOtherStockIsNew",
                      {{{_row("影子首位", "贵州茅台 600519", "600519")}, kDay, ""},
                       {{_row("影子首位", "五粮液 000858", "000858")}, kDay, "影子首位"},
                       // Two positions without a name share the title; the code tells them apart.
                       {{_row("- 跌破硬止损", "x", "1"), _row("- 跌破硬止损", "y", "2")}, kDay,
                        "- 跌破硬止损|- 跌破硬止损"}}},
        AnnouncerCase{"OtherKindSameStockIsNew",
                      {{{_row("五粮液 高于不追高线", "a", "000858")}, kDay, ""},
                       {{_row("五粮液 高于不追高线", "a", "000858"), _row("五粮液 到达目标价", "b", "000858")},
                        kDay, "五粮液 到达目标价"}}},
        AnnouncerCase{"ARepeatedRowCountsOnce",
                      {{{}, kDay, ""},
                       {{_row("t1", "d"), _row("t1", "d"), _row("t2", "d")}, kDay, "t1|t2"}}}),
    [](const ::testing::TestParamInfo<AnnouncerCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorvane::shell
