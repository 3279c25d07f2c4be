/*
 * Tests the trading calendar: its built-in closure days and coverage end, the trading-time check
 * with closures on or off, and loading extra closure days from a JSON file under a project root.
 * builtIn takes the on/off flag, while load starts from the built-in calendar with that flag and
 * merges in the valid entries of the file.
 */
#include "store/trading_calendar.h"

#include "store/text_formats.h"

#include "store_test_support.h"

#include <gtest/gtest.h>


namespace zorvane::store {
namespace {

using testing::localTime;

TEST(TradingCalendar, ClosureDaysWeekendsAndTheNextTradingDay) {
  const TradingCalendar calendar = TradingCalendar::builtIn(true);
  const struct {
    const char* date;
    bool closed;
    const char* next;
  } cases[] = {
      {"2026-09-30", false, "2026-10-08"},  // National Day: a week of closures and a weekend
      {"2026-10-05", true, "2026-10-08"},   // a closure Monday
      {"2026-10-10", true, "2026-10-12"},   // a Saturday
      {"2026-10-09", false, "2026-10-12"},  // the Friday after
      {"2025-01-27", false, "2025-02-05"},  // the Spring Festival of 2025
      {"2026-12-31", false, "2027-01-01"},  // past the coverage weekdays count again
  };
  for (const auto& c : cases) {
    EXPECT_EQ(calendar.isClosed(c.date), c.closed) << c.date;
    // nextTradingDay skips weekends and closure days. After the coverage end only weekends count,
    // so the last covered day is followed by the next calendar weekday.
    EXPECT_EQ(calendar.nextTradingDay(c.date), c.next) << c.date;
  }
  EXPECT_TRUE(calendar.covers("2026-12-31"));
  EXPECT_FALSE(calendar.covers("2027-01-01"));
}

TEST(TradingCalendar, TradingTimeFollowsTheClosuresOnlyWhenOn) {
  const TradingCalendar on = TradingCalendar::builtIn(true);
  const TradingCalendar off = TradingCalendar::builtIn(false);
  const struct {
    TimePoint time;
    bool whenOn;
    bool whenOff;
  } cases[] = {
      {localTime(2026, 10, 5, 10, 0), false, true},   // closure weekday
      {localTime(2026, 10, 10, 10, 0), false, false},  // weekend
      {localTime(2026, 10, 9, 10, 0), true, true},
      {localTime(2026, 10, 9, 12, 0), false, false},   // lunch break
      {localTime(2026, 10, 9, 15, 0), true, true},
      {localTime(2026, 10, 9, 15, 1), false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(on.isTradingTime(c.time), c.whenOn) << _dateText(c.time) << " " << _clockText(c.time);
    // With closures on, a closure weekday has no trading time; with them off it trades like any
    // other weekday. Weekends, the noon break and times after 15:00 are closed either way, while
    // 15:00 itself still counts.
    EXPECT_EQ(off.isTradingTime(c.time), c.whenOff) << _dateText(c.time) << " " << _clockText(c.time);
  }
}

TEST(TradingCalendar, TheFileAddsDaysAndCoverageSkippingBadEntries) {
  testing::TempFolder folder;
  const std::string root = folder.path();
  const auto write = [&](const std::string& text) {
    folder.write("/data-cache/app/trading_calendar.json", text);
  };
  // The invalid date, the text "soon" and the number are skipped without failing the load. The
  // valid entries join the built-in days, and covers_until extends the coverage.
  write(R"({"closed": ["2027-01-01", "2027-02-30", "soon", 20270211, "2027-02-11"],
            "covers_until": "2027-03-31"})");
  TradingCalendar calendar = TradingCalendar::load(root, true);
  EXPECT_TRUE(calendar.enabled);
  EXPECT_TRUE(calendar.isClosed("2027-01-01"));
  EXPECT_TRUE(calendar.isClosed("2027-02-11"));
  EXPECT_FALSE(calendar.closed.contains("2027-02-30"));
  EXPECT_TRUE(calendar.isClosed("2026-10-05"));  // the built-in days stay
  EXPECT_EQ(calendar.coversUntil, "2027-03-31");

  // An earlier coverage never shortens the built-in one; a broken file leaves the built-in days.
  write(R"({"covers_until": "2026-01-31"})");
  EXPECT_EQ(TradingCalendar::load(root, false).coversUntil, "2026-12-31");
  write("{not json");
  // An unparsable file and a missing folder both yield exactly the built-in calendar, so a bad
  // input never fails the load here.
  EXPECT_EQ(TradingCalendar::load(root, false), TradingCalendar::builtIn(false));
  EXPECT_EQ(TradingCalendar::load(root + "/missing", false), TradingCalendar::builtIn(false));
}

}  // namespace
}  // namespace zorvane::store
