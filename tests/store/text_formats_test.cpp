/*
 * Tests the store's number and time text helpers and its date-time parser. ScopedTimeZone pins TZ
 * for one test so that local-time results are repeatable, and _utc builds exact UTC instants to
 * compare against. The number formatters are checked for rounding on the exact binary value, for
 * the dash on zero and for sign rules. The date helpers are checked for local and UTC text, for
 * character-counted shortening, and for _parseDateTime's accepted forms, its rejections and its
 * round trip with isoTimeText.
 */
#include "store/text_formats.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

namespace zorvane::store {
namespace {

using namespace std::chrono;

// Pins the process time zone for one test and restores it afterwards.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone) {
    // Keeps any earlier TZ value so that the destructor can put it back, or unset TZ if there was
    // none. tzset runs after each change so the C library's conversions use the new zone.
    if (const char* old = std::getenv("TZ")) previous_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ScopedTimeZone() {
    if (previous_) {
      setenv("TZ", previous_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  // Empty when TZ was not set before the test.
  std::optional<std::string> previous_;
};

// Adds the time of day to the day's offset from the epoch; duration_cast brings the sum to
// TimePoint's tick. Field ranges are not checked here.
TimePoint _utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, long micros = 0) {
  const sys_days day = year{y} / month{static_cast<unsigned>(mo)} / static_cast<unsigned>(d);
  return TimePoint(duration_cast<TimePoint::duration>(day.time_since_epoch() + hours{h} +
                                                      minutes{mi} + seconds{s} +
                                                      microseconds{micros}));
}

TEST(FormatNumber, HalvesAwayFromZeroOnTheExactBinaryValue) {
  const struct {
    double value;
    int digits;
    const char* text;
  } cases[] = {
      {2.5, 0, "3"},
      {-2.5, 0, "-3"},
      {0.5, 0, "1"},
      {1500.5, 0, "1501"},
      {0.125, 2, "0.13"},  // exactly representable: a true half
      {2.675, 2, "2.67"},  // stored as 2.67499999...
      {1.005, 2, "1.00"},  // stored as 1.00499999...
      {12.345, 2, "12.35"},  // stored as 12.34500000000000064...
      {-0.5, 2, "-0.50"},
      {7, 1, "7.0"},
      {12.34, 1, "12.3"},
      {9.995, 2, "9.99"},
      {99.95, 1, "100.0"},  // 99.9500000000000028...
      {999.5, 0, "1000"},
      {-0.001, 2, "-0.00"},
      {0.004, 2, "0.00"},
      {1e22, 2, "10000000000000000000000.00"},  // never exponent form
      {1e-7, 3, "0.000"},
      {123.456, 3, "123.456"},
      {1234567.891, 2, "1234567.89"},
  };
  // Expected texts follow the double's exact stored value, not its decimal spelling. 2.675 is
  // stored just below the half and rounds down to 2.67, while 0.125 is an exact half and goes away
  // from zero to 0.13. Large values are written in full, and tiny negatives keep their minus sign.
  for (const auto& c : cases) {
    EXPECT_EQ(formatNumber(c.value, c.digits), c.text) << c.value << " / " << c.digits;
  }
}

TEST(FormatNumber, ZeroIsADash) {
  // Zero of either sign gives the dash whatever the digit count, unlike formatSignedPercent and
  // formatFixed below.
  EXPECT_EQ(formatNumber(0), "-");
  EXPECT_EQ(formatNumber(0, 3), "-");
  EXPECT_EQ(formatNumber(-0.0, 0), "-");
  EXPECT_EQ(formatNumber(3.14159), "3.14");  // two digits by default
}

TEST(FormatSignedPercent, SignRules) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0, "0.00%"},       {-0.0, "0.00%"},      {3.456, "+3.46%"}, {-1.2, "-1.20%"},
      {0.001, "+0.00%"},  {-0.001, "-0.00%"},   {0.125, "+0.13%"}, {100, "+100.00%"},
  };
  // Only zero of either sign goes unsigned. Any other value gets + or -, even when it rounds to
  // 0.00, so 0.001 shows as +0.00%.
  for (const auto& c : cases) EXPECT_EQ(formatSignedPercent(c.value), c.text) << c.value;
}

TEST(FormatFixed, ZeroIsWrittenOut) {
  EXPECT_EQ(formatFixed(0), "0.00");
  // Negative zero prints without a minus sign.
  EXPECT_EQ(formatFixed(-0.0, 3), "0.000");
  EXPECT_EQ(formatFixed(0.125), "0.13");
  EXPECT_EQ(formatFixed(-1.5, 1), "-1.5");
}

TEST(RangeText, BoundsJoinedByASpacedTildeWithTheMinusSign) {
  // A leading hyphen before a number becomes the Unicode minus U+2212. Plus signs and a bare dash
  // are left as they are.
  EXPECT_EQ(rangeText("-3.18%", "-1.45%"), "\u22123.18% ~ \u22121.45%");
  EXPECT_EQ(rangeText("-0.65%", "+0.65%"), "\u22120.65% ~ +0.65%");
  EXPECT_EQ(rangeText("45.10%", "58.30%"), "45.10% ~ 58.30%");
  EXPECT_EQ(rangeText("-", "-"), "- ~ -");
}

TEST(LocalTexts, DateClockAndIsoInAPinnedZone) {
  ScopedTimeZone zone("Asia/Shanghai");
  // 2026-05-08 06:03:55.120 UTC is 14:03:55.120 in Shanghai.
  const TimePoint t = _utc(2026, 5, 8, 6, 3, 55, 120'000);
  EXPECT_EQ(_dateText(t), "2026-05-08");
  EXPECT_EQ(_clockText(t), "14:03:55");
  // At UTC+8, 06:03:55.120 UTC reads as 14:03:55.120. The text keeps three fraction digits unless
  // the microseconds are nonzero, in which case it keeps six; the UTC form ends in Z.
  EXPECT_EQ(isoTimeText(t), "2026-05-08T14:03:55.120");
  EXPECT_EQ(isoTimeText(t, true), "2026-05-08T06:03:55.120Z");
  EXPECT_EQ(isoTimeText(t + microseconds{417}), "2026-05-08T14:03:55.120417");
  // Nanoseconds below a microsecond are dropped.
  EXPECT_EQ(isoTimeText(t + nanoseconds{999}), "2026-05-08T14:03:55.120");
  // 16:00 UTC plus eight hours crosses midnight, giving the next local day at 00:00:00 with the
  // five microseconds written out.
  EXPECT_EQ(isoTimeText(_utc(2026, 1, 1, 16, 0, 0, 5)), "2026-01-02T00:00:00.000005");

  // Late UTC evening is already the next local day.
  const TimePoint evening = _utc(2026, 5, 8, 17, 5, 7);
  EXPECT_EQ(_dateText(evening), "2026-05-09");
  EXPECT_EQ(_clockText(evening), "01:05:07");
  // _todayText takes a clock callable, so the day can be pinned without changing the system time.
  EXPECT_EQ(_todayText([&] { return evening; }), "2026-05-09");
}

TEST(LocalTexts, AroundTheEpoch) {
  ScopedTimeZone zone("UTC");
  EXPECT_EQ(isoTimeText(_utc(1970, 1, 1), true), "1970-01-01T00:00:00.000Z");
  // Before the epoch the sub-second part still counts forward within its second.
  EXPECT_EQ(isoTimeText(_utc(1969, 12, 31, 23, 59, 59, 250'000), true),
            "1969-12-31T23:59:59.250Z");
}

TEST(ShortDateTime, FirstSixteenCharactersWithBlank) {
  // With at least 16 characters the text is cut to 16 and its first 'T' becomes a blank; shorter
  // text comes back unchanged and untrimmed. The all-T case shows that the first 'T' is replaced
  // wherever it stands.
  EXPECT_EQ(_shortDateTime("2026-05-08T14:03:55.120"), "2026-05-08 14:03");
  EXPECT_EQ(_shortDateTime("2026-05-08T14:03"), "2026-05-08 14:03");  // exactly 16
  EXPECT_EQ(_shortDateTime("2026-05-08T14:0"), "2026-05-08T14:0");    // 15: unchanged
  EXPECT_EQ(_shortDateTime("-"), "-");
  EXPECT_EQ(_shortDateTime(" 2026-05-08 14:03:55"), " 2026-05-08 14:0");  // not trimmed
  EXPECT_EQ(_shortDateTime("TTTTTTTTTTTTTTTTTT"), " TTTTTTTTTTTTTTT");
  // Length counts characters, not bytes.
  EXPECT_EQ(_shortDateTime("\u65E5\u671F2026-05-08T14"), "\u65E5\u671F2026-05-08T14");
  EXPECT_EQ(_shortDateTime("\u65E5\u671F2026-05-08T14:03"), "\u65E5\u671F2026-05-08 14:");
}

TEST(ShortDateTime, CountsCodePointsAndNeverSplitsAPair) {
  const std::string face = "\U0001F600";  // one character, two UTF-16 code units
  EXPECT_EQ(_shortDateTime(face + "2026-05-08T14:03:55"), face + "2026-05-08 14:0");
  EXPECT_EQ(_shortDateTime(face + "2026-05-08T14:0"), face + "2026-05-08 14:0");  // 16
  EXPECT_EQ(_shortDateTime(face + "2026-05-08T14:"), face + "2026-05-08T14:");    // 15
  std::string faces;
  for (int i = 0; i < 20; ++i) faces += face;
  // Twenty four-byte characters cut to sixteen keep exactly sixteen times one character's byte
  // length, so no character is split.
  EXPECT_EQ(_shortDateTime(faces), faces.substr(0, 16 * face.size()));
}

TEST(ParseDateTime, YearsFarFromNowAreOrdinaryDates) {
  ScopedTimeZone zone("UTC");
  const struct {
    const char* text;
    const char* iso;
  } cases[] = {
      {"2300-06-01T08:00:00Z", "2300-06-01T08:00:00.000Z"},
      {"9999-12-31T23:59:59", "9999-12-31T23:59:59.000Z"},
      {"1600-02-29T12:00:00.5Z", "1600-02-29T12:00:00.500Z"},
      {"0000-01-01", "0000-01-01T00:00:00.000Z"},
      {"-0001-12-31T23:59:59.999999Z", "-0001-12-31T23:59:59.999999Z"},
      {"+999999-12-31T23:59:59.999999Z", "999999-12-31T23:59:59.999999Z"},
      {"-999999-01-01T00:00:00+01:00", "-1000000-12-31T23:00:00.000Z"},
  };
  // Signed six-digit years are accepted. An offset is subtracted to reach UTC, so midnight at
  // +01:00 on the first day of year -999999 is 23:00 UTC on the last day of the year before.
  for (const auto& c : cases) {
    const auto parsed = _parseDateTime(c.text);
    ASSERT_TRUE(parsed.has_value()) << c.text;
    EXPECT_EQ(isoTimeText(*parsed, true), c.iso) << c.text;
  }
  const auto late = _parseDateTime("2300-06-01");
  const auto early = _parseDateTime("1600-06-01");
  ASSERT_TRUE(late && early);
  // The gap between dates seven centuries apart equals chrono's exact day count, so the parsed
  // values are not wrapped or shifted.
  EXPECT_TRUE(*late - *early ==
              TimePoint::duration(sys_days(year{2300} / 6 / 1) - sys_days(year{1600} / 6 / 1)));
  EXPECT_EQ(_dateText(*late), "2300-06-01");
  // Midnight plus 25 hours and 7 seconds is 01:00:07 on the next day.
  EXPECT_EQ(_clockText(*late + hours{25} + seconds{7}), "01:00:07");
}

TEST(ParseDateTime, LocalUtcAndOffsets) {
  ScopedTimeZone zone("Asia/Shanghai");
  const TimePoint local = _utc(2026, 5, 8, 6, 3, 55);
  const struct {
    const char* text;
    TimePoint expected;
  } cases[] = {
      {"2026-05-08 14:03:55", local},
      {"2026-05-08T14:03:55", local},
      {"  2026-05-08T14:03:55 ", local},
      {"20260508T140355", local},
      {"2026-05-08T14:03:55Z", _utc(2026, 5, 8, 14, 3, 55)},
      {"2026-05-08T14:03:55+08:00", local},
      {"2026-05-08T14:03:55+0800", local},
      {"2026-05-08T14:03:55+08", local},
      {"2026-05-08T06:03:55-00:00", local},
      {"2026-05-08T01:33:55-04:30", local},
      {"2026-05-08", _utc(2026, 5, 7, 16)},
      {"2026-05-08T14", _utc(2026, 5, 8, 6)},
      {"2026-05-08T14:03", _utc(2026, 5, 8, 6, 3)},
      {"2026-05-08T14:03:55.120", local + milliseconds{120}},
      {"2026-05-08T14:03:55,5", local + milliseconds{500}},
      {"2026-05-08T14:03:55.1204179Z", _utc(2026, 5, 8, 14, 3, 55, 120'417)},
      {"2024-02-29T00:00:00Z", _utc(2024, 2, 29)},
      {"2000-02-29T00Z", _utc(2000, 2, 29)},
      {"+002026-05-08T14:03:55", local},
  };
  // At UTC+8 a local time is eight hours ahead of UTC, Z marks UTC, and any offset is subtracted,
  // so 01:33:55-04:30 is 06:03:55 UTC. A date alone means local midnight, 16:00 UTC the day
  // before. A comma may open the fraction, and digits past microseconds are dropped (.1204179
  // reads as 120417 microseconds).
  for (const auto& c : cases) {
    const auto parsed = _parseDateTime(c.text);
    ASSERT_TRUE(parsed.has_value()) << c.text;
    EXPECT_EQ(*parsed, c.expected) << c.text;
  }
}

TEST(ParseDateTime, RejectsMalformedAndOutOfRange) {
  ScopedTimeZone zone("UTC");
  const char* rejected[] = {
      "",
      "   ",
      "-",
      "abc",
      "2026-13-01",
      "2026-00-10",
      "2026-02-30",
      "2025-02-29",
      "1900-02-29",
      "2026-04-31",
      "2026-05-00",
      "2026-05-08T24:00:00",
      "2026-05-08T12:60:00",
      "2026-05-08T12:00:60",
      "2026-05-08T12:00:00.",
      "2026-5-8",
      "26-05-08",
      "2026-05-08T",
      "2026-05-08T1",
      "2026-05-08T14:03:55 +08:00",
      "2026-05-08T14:03:55+8",
      "2026-05-08T14:03:55+08:60",
      "2026-05-08T14:03:55z",
      "2026-05-08 14:03:55 x",
      "2026/05/08",
      "1234567-01-01",
  };
  // Rejected: impossible days such as February 29 in 2025 and in 1900, hour 24, minute or second
  // 60, an empty fraction, unpadded or two-digit fields, a blank before the offset, a one-digit
  // offset, offset minutes of 60, a lowercase z, trailing text, slashes, and a seven-digit year
  // without a sign.
  for (const char* text : rejected) EXPECT_FALSE(_parseDateTime(text).has_value()) << text;
}

TEST(ParseDateTime, RoundTripsIsoTimeText) {
  ScopedTimeZone zone("America/New_York");
  const TimePoint t = _utc(2026, 7, 1, 15, 4, 5, 123'456);
  const auto local = _parseDateTime(isoTimeText(t));
  const auto utc = _parseDateTime(isoTimeText(t, true));
  ASSERT_TRUE(local && utc);
  // A New York summer instant parses back unchanged from both forms, so local parsing uses the
  // daylight-saving offset in force at that instant.
  EXPECT_EQ(*local, t);
  EXPECT_EQ(*utc, t);
}

}  // namespace
}  // namespace zorvane::store
