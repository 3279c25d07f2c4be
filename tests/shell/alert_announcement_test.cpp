#include "shell/alert_announcement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zorvane::shell {
namespace {

analytics::AlertRow _row(const std::string& title, const std::string& detail, const std::string& time = "10:15:07") {
  analytics::AlertRow row;
  row.title = title;
  row.detail = detail;
  row.time = time;
  return row;
}

struct AnnouncementCase {
  const char* name;
  std::vector<analytics::AlertRow> previous;
  std::vector<analytics::AlertRow> current;
  int count;  // 0: nothing to announce
  QString summary;
  QString body;
};

class AlertAnnouncementCases : public ::testing::TestWithParam<AnnouncementCase> {};

TEST_P(AlertAnnouncementCases, AnnouncesExactlyTheNewTitleAndDetailPairs) {
  const AnnouncementCase& c = GetParam();
  const auto announcement = AlertAnnouncement::between(c.previous, c.current);
  if (c.count == 0) {
    EXPECT_FALSE(announcement.has_value());
    return;
  }
  ASSERT_TRUE(announcement.has_value());
  EXPECT_EQ(static_cast<int>(announcement->rows.size()), c.count);
  EXPECT_EQ(announcement->summary, c.summary);
  EXPECT_EQ(announcement->body, c.body);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, AlertAnnouncementCases,
    ::testing::Values(
        AnnouncementCase{"NothingNew",
                         {_row("影子首位", "贵州茅台 600519 评分 88.50")},
                         // Only the load time differs.
                         {_row("影子首位", "贵州茅台 600519 评分 88.50", "10:16:00")},
                         0, "", ""},
        AnnouncementCase{"AlertsThatWentAwayAreNotNew", {_row("a", "1"), _row("b", "2")}, {_row("a", "1")}, 0, "", ""},
        AnnouncementCase{"OneNewShowsTitleAndDetail",
                         {_row("影子首位", "贵州茅台 600519 评分 88.50")},
                         {_row("五粮液 跌破硬止损", "现价 129.00 <= 止损 130.000")},
                         1, "Zorvane：新提醒 1 条", "五粮液 跌破硬止损\n现价 129.00 <= 止损 130.000"},
        AnnouncementCase{"SameTitleNewDetailIsNew",
                         {_row("五粮液 跌破硬止损", "现价 129.00 <= 止损 130.000")},
                         {_row("五粮液 跌破硬止损", "现价 128.00 <= 止损 130.000")},
                         1, "Zorvane：新提醒 1 条", "五粮液 跌破硬止损\n现价 128.00 <= 止损 130.000"},
        AnnouncementCase{"SeveralShowTheirTitlesInListOrder",
                         {_row("old", "x")},
                         {_row("贵州茅台 跌破硬止损", "d1"), _row("old", "x"), _row("五粮液 跌破硬止损", "d2")},
                         2, "Zorvane：新提醒 2 条", "贵州茅台 跌破硬止损\n五粮液 跌破硬止损"},
        AnnouncementCase{"MoreThanThreeNameTheRest",
                         {},
                         {_row("t1", "d"), _row("t2", "d"), _row("t3", "d"), _row("t4", "d"), _row("t5", "d")},
                         5, "Zorvane：新提醒 5 条", "t1\nt2\nt3\n另有 2 条提醒"},
        AnnouncementCase{"ARepeatedRowCountsOnce",
                         {},
                         {_row("t1", "d"), _row("t1", "d"), _row("t2", "d")},
                         2, "Zorvane：新提醒 2 条", "t1\nt2"}),
    [](const ::testing::TestParamInfo<AnnouncementCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorvane::shell
