/*
 * Converts between time points and text, and formats numbers for display. A time is split into
 * whole epoch seconds and microseconds, then broken into calendar parts in local time or UTC for
 * the ISO, date, clock and file-stamp texts. Parsing goes the other way, accepting several ISO
 * 8601 spellings. Numbers are rounded half away from zero on the double's exact binary value,
 * using a full-precision decimal expansion.
 */
#include "store/text_formats.h"

#include "store/json_values.h"
#include "store/utf8_char.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <string>

namespace zorvane::store {

namespace {

// Splits a time point into whole seconds since the epoch and the microseconds within that
// second (0..999999), rounding toward the past.
struct SplitTime {
  std::time_t seconds;
  long micros;
};

SplitTime _split(TimePoint t) {
  const std::int64_t seconds = _epochSeconds(t);
  // Subtracting the whole second leaves 0 to 999999999 nanoseconds, so a time half a second before
  // the epoch gives seconds -1 and micros 500000.
  const TimeTicks nanos = (t - _timeFromEpoch(seconds)).count();
  return {static_cast<std::time_t>(seconds), static_cast<long>(nanos / 1000)};
}

std::tm _localParts(std::time_t seconds) {
  std::tm parts{};
  localtime_r(&seconds, &parts);
  return parts;
}

std::string _padded(long long value, int width) {
  // The sign goes in front of the padding, so -5 at width 4 gives "-0005".
  std::string digits = std::to_string(value < 0 ? -value : value);
  if (static_cast<int>(digits.size()) < width) {
    digits.insert(0, static_cast<std::size_t>(width - static_cast<int>(digits.size())), '0');
  }
  return value < 0 ? "-" + digits : digits;
}

std::string _yearText(int tmYear) { return _padded(static_cast<long long>(tmYear) + 1900, 4); }

// Fixed-point text of |x| with `digits` decimals, halves away from zero, judged on the exact
// binary value.
std::string _fixedMagnitude(double magnitude, int digits) {
  // The exact decimal expansion of a double has at most (53 - binary exponent) fraction digits.
  int binaryExponent = 0;
  // frexp gives magnitude = m * 2^e with m in [0.5, 1); for 0.1, e is -3, so at most 56 fraction
  // digits are needed.
  std::frexp(magnitude, &binaryExponent);
  const int exactDigits = std::clamp(53 - binaryExponent, 0, 1100);
  const int precision = std::max(digits + 1, exactDigits);
  // The 400 extra characters leave room for the integer part, which for the largest double has 309
  // digits.
  std::string buffer(static_cast<std::size_t>(precision) + 400, '\0');
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                    std::chars_format::fixed, precision);
  buffer.resize(static_cast<std::size_t>(result.ptr - buffer.data()));

  const std::size_t point = buffer.find('.');
  // Keep the integer part and `digits` decimals; the next digit decides (>= 5 rounds up, and a
  // 5 is only ever an exact half or more).
  std::string kept = buffer.substr(0, point);
  std::string fraction = buffer.substr(point + 1, static_cast<std::size_t>(digits));
  const char next = buffer[point + 1 + static_cast<std::size_t>(digits)];
  std::string all = kept + fraction;
  // The expansion is exact, so 0.125 at two decimals gives 0.13, while 2.675, stored just below
  // that value, gives 2.67.
  if (next >= '5') {
    // The carry runs leftwards, turning 9s into 0s; when every digit was 9 a leading 1 is added,
    // so 9.999 at two decimals becomes "1000" and then "10.00".
    int i = static_cast<int>(all.size()) - 1;
    for (; i >= 0; --i) {
      if (all[static_cast<std::size_t>(i)] == '9') {
        all[static_cast<std::size_t>(i)] = '0';
      } else {
        ++all[static_cast<std::size_t>(i)];
        break;
      }
    }
    if (i < 0) all.insert(all.begin(), '1');
  }
  const std::size_t integerLength = all.size() - static_cast<std::size_t>(digits);
  std::string out = all.substr(0, integerLength);
  if (digits > 0) {
    out += '.';
    out += all.substr(integerLength);
  }
  return out;
}

std::string _fixed(double x, int digits) {
  if (std::isnan(x)) return "NaN";
  if (std::isinf(x)) return x < 0 ? "-Infinity" : "Infinity";
  const std::string magnitude = _fixedMagnitude(std::fabs(x), std::max(digits, 0));
  // signbit keeps the sign of negatives that round to zero, so -0.001 at two decimals gives
  // "-0.00".
  return std::signbit(x) ? "-" + magnitude : magnitude;
}

// ---- ISO date-time parsing ----

bool _digitsAt(std::string_view s, std::size_t pos, std::size_t count, int& value) {
  if (pos + count > s.size()) return false;
  int v = 0;
  for (std::size_t i = pos; i < pos + count; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
  }
  value = v;
  return true;
}

bool _isLeapYear(long long year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int _daysInMonth(long long year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && _isLeapYear(year) ? 29 : kDays[month - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date.
long long _daysFromCivil(long long y, int m, int d) {
  // Months are counted from March so the leap day ends the year. Traced for 1970-01-01: y becomes
  // 1969, era 4, yoe 369, doy 306, doe 135080, and 4 * 146097 + 135080 - 719468 = 0.
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

struct DateTimeFields {
  long long year = 0;
  int month = 1, day = 1, hour = 0, minute = 0, second = 0;
  long micros = 0;
  bool hasZone = false;
  int offsetMinutes = 0;
};

// Parses the time-of-day part and zone after "T", starting at `pos`.
bool _parseTimeAndZone(std::string_view s, std::size_t pos, DateTimeFields& f) {
  if (!_digitsAt(s, pos, 2, f.hour)) return false;
  pos += 2;
  // Minutes, optionally preceded by ":".
  const auto minuteStart = [&](std::size_t p, std::size_t& out) {
    if (p < s.size() && s[p] == ':') ++p;
    int v = 0;
    if (!_digitsAt(s, p, 2, v)) return false;
    out = p;
    return true;
  };
  std::size_t at = 0;
  // minuteStart only checks; the digits are reread from the position it returns, so each colon is
  // optional and "0930" and "09:30" both give minute 30.
  if (minuteStart(pos, at)) {
    _digitsAt(s, at, 2, f.minute);
    pos = at + 2;
    if (minuteStart(pos, at)) {
      _digitsAt(s, at, 2, f.second);
      pos = at + 2;
      if (pos < s.size() && (s[pos] == '.' || s[pos] == ',')) {
        ++pos;
        const std::size_t fractionStart = pos;
        while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') ++pos;
        if (pos == fractionStart) return false;
        // Microseconds: the first six digits, later ones cut off.
        long micros = 0;
        // The fraction is padded or cut to six digits: ".5" gives 500000 and ".1234567" gives
        // 123456.
        for (std::size_t i = 0; i < 6; ++i) {
          const std::size_t k = fractionStart + i;
          micros = micros * 10 + (k < pos ? s[k] - '0' : 0);
        }
        f.micros = micros;
      }
    }
  }
  // A time without a zone ends here with hasZone false, and is then read as local time.
  if (pos == s.size()) return true;
  if (s[pos] == 'Z') {
    f.hasZone = true;
    return pos + 1 == s.size();
  }
  if (s[pos] != '+' && s[pos] != '-') return false;
  const int sign = s[pos] == '-' ? -1 : 1;
  ++pos;
  int hours = 0;
  int minutes = 0;
  if (!_digitsAt(s, pos, 2, hours)) return false;
  pos += 2;
  // Zone minutes are optional: "+08", "+0800" and "+08:00" all give 480.
  if (pos < s.size()) {
    if (s[pos] == ':') ++pos;
    if (!_digitsAt(s, pos, 2, minutes)) return false;
    pos += 2;
  }
  if (pos != s.size() || hours > 23 || minutes > 59) return false;
  f.hasZone = true;
  f.offsetMinutes = sign * (hours * 60 + minutes);
  return true;
}

// Tries one reading of the date with a year of `yearDigits` digits.
bool _parseWithYearDigits(std::string_view s, std::size_t yearDigits, DateTimeFields& f) {
  std::size_t pos = 0;
  int sign = 1;
  if (s[0] == '+' || s[0] == '-') {
    sign = s[0] == '-' ? -1 : 1;
    ++pos;
  }
  if (pos + yearDigits > s.size()) return false;
  long long year = 0;
  for (std::size_t i = pos; i < pos + yearDigits; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    year = year * 10 + (s[i] - '0');
  }
  pos += yearDigits;
  f.year = sign * year;
  if (pos < s.size() && s[pos] == '-') ++pos;
  if (!_digitsAt(s, pos, 2, f.month)) return false;
  pos += 2;
  if (pos < s.size() && s[pos] == '-') ++pos;
  if (!_digitsAt(s, pos, 2, f.day)) return false;
  pos += 2;
  if (pos == s.size()) return true;
  if (s[pos] != 'T') return false;
  return _parseTimeAndZone(s, pos + 1, f);
}

bool _fieldsInRange(const DateTimeFields& f) {
  // The day limit uses the parsed year, so February 29 passes only in leap years; hour 24 and
  // second 60 are refused.
  return f.month >= 1 && f.month <= 12 && f.day >= 1 && f.day <= _daysInMonth(f.year, f.month) &&
         f.hour <= 23 && f.minute <= 59 && f.second <= 59;
}

}  // namespace

std::string formatNumber(double x, int digits) {
  // -0.0 compares equal to 0, so it also gives "-".
  if (x == 0) return "-";
  return _fixed(x, digits);
}

// Zero becomes +0.0, so -0.0 prints without a sign, while a tiny negative that rounds to zero
// keeps its "-".
std::string formatFixed(double x, int digits) { return _fixed(x == 0 ? 0.0 : x, digits); }

std::string formatSignedPercent(double x) {
  if (x == 0) return "0.00%";
  if (x > 0) return "+" + _fixed(x, 2) + "%";
  return _fixed(x, 2) + "%";
}

std::string rangeText(std::string_view low, std::string_view high) {
  const auto bound = [](std::string_view text) {
    // "-" alone is the formats' no value, not a sign.
    return text.size() > 1 && text.starts_with('-') ? "\u2212" + std::string(text.substr(1))
                                                     : std::string(text);
  };
  return bound(low) + " ~ " + bound(high);
}

std::string _dateText(TimePoint t) {
  const std::tm parts = _localParts(_split(t).seconds);
  return _yearText(parts.tm_year) + "-" + _padded(parts.tm_mon + 1, 2) + "-" +
         _padded(parts.tm_mday, 2);
}

std::string _todayText(const Clock& clock) { return _dateText(clock()); }

std::string _clockText(TimePoint t) {
  const std::tm parts = _localParts(_split(t).seconds);
  return _padded(parts.tm_hour, 2) + ":" + _padded(parts.tm_min, 2) + ":" +
         _padded(parts.tm_sec, 2);
}

std::string _fileStampText(TimePoint t) {
  const std::tm parts = _localParts(_split(t).seconds);
  return _padded(parts.tm_year + 1900, 4) + _padded(parts.tm_mon + 1, 2) +
         _padded(parts.tm_mday, 2) + "-" + _padded(parts.tm_hour, 2) + _padded(parts.tm_min, 2) +
         _padded(parts.tm_sec, 2);
}

std::optional<TimePoint> _parseFileStamp(std::string_view text) {
  // Only the exact YYYYMMDD-HHMMSS shape is accepted; no zone is added, so the stamp is read back
  // as local time.
  if (text.size() != 15 || text[8] != '-') return std::nullopt;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i != 8 && (text[i] < '0' || text[i] > '9')) return std::nullopt;
  }
  const std::string iso = std::string(text.substr(0, 4)) + "-" + std::string(text.substr(4, 2)) +
                          "-" + std::string(text.substr(6, 2)) + "T" +
                          std::string(text.substr(9, 2)) + ":" + std::string(text.substr(11, 2)) +
                          ":" + std::string(text.substr(13, 2));
  return _parseDateTime(iso);
}

std::string isoTimeText(TimePoint t, bool utc) {
  const SplitTime split = _split(t);
  std::tm parts{};
  if (utc) {
    gmtime_r(&split.seconds, &parts);
  } else {
    localtime_r(&split.seconds, &parts);
  }
  std::string text = _yearText(parts.tm_year) + "-" + _padded(parts.tm_mon + 1, 2) + "-" +
                     _padded(parts.tm_mday, 2) + "T" + _padded(parts.tm_hour, 2) + ":" +
                     _padded(parts.tm_min, 2) + ":" + _padded(parts.tm_sec, 2) + "." +
                     _padded(split.micros / 1000, 3);
  // Milliseconds always appear, and the further three digits only when nonzero: 1.5 ms gives
  // ".001500", 2 ms gives ".002".
  if (split.micros % 1000 != 0) text += _padded(split.micros % 1000, 3);
  if (utc) text += 'Z';
  return text;
}

std::string _shortDateTime(std::string_view text) {
  // Characters are code points, so a character outside the Basic Multilingual Plane is never
  // split in half.
  std::size_t characters = 0;
  std::size_t i = 0;
  // Counts up to 16 code points; a shorter text is returned unchanged, and "YYYY-MM-DDTHH:MM:SS"
  // becomes "YYYY-MM-DD HH:MM".
  while (i < text.size() && characters < 16) {
    i += Utf8Char::at(text, i).length;
    ++characters;
  }
  if (characters < 16) return std::string(text);
  std::string out(text.substr(0, i));
  const std::size_t t = out.find('T');
  if (t != std::string::npos) out[t] = ' ';
  return out;
}

std::optional<TimePoint> _parseDateTime(std::string_view input) {
  std::string text = _trim(input);
  if (text.empty() || text == "-") return std::nullopt;
  const std::size_t blank = text.find(' ');
  // Only the first blank becomes 'T', so "YYYY-MM-DD HH:MM" parses like the ISO form.
  if (blank != std::string::npos) text[blank] = 'T';

  DateTimeFields fields;
  bool parsed = false;
  // Year widths are tried from six digits down to four, and the first reading that parses wins.
  for (std::size_t yearDigits = 6; yearDigits >= 4 && !parsed; --yearDigits) {
    DateTimeFields attempt;
    if (_parseWithYearDigits(text, yearDigits, attempt)) {
      fields = attempt;
      parsed = true;
    }
  }
  if (!parsed || !_fieldsInRange(fields)) return std::nullopt;

  // Seconds since the epoch; a year of at most six digits is far inside what both time_t and
  // a TimePoint hold.
  long long seconds = 0;
  const long long days = _daysFromCivil(fields.year, fields.month, fields.day);
  if (fields.hasZone) {
    // With a zone, the offset is subtracted directly: 09:00+08:00 gives 01:00 UTC.
    seconds = days * 86'400 + fields.hour * 3600 + fields.minute * 60 + fields.second -
              static_cast<long long>(fields.offsetMinutes) * 60;
  } else {
    std::tm parts{};
    parts.tm_year = static_cast<int>(fields.year - 1900);
    parts.tm_mon = fields.month - 1;
    parts.tm_mday = fields.day;
    parts.tm_hour = fields.hour;
    parts.tm_min = fields.minute;
    parts.tm_sec = fields.second;
    parts.tm_isdst = -1;
    const std::time_t local = std::mktime(&parts);
    // mktime's -1 is also a real time, one second before the epoch, so it counts as failure only
    // when the normalized year is not 1969.
    if (local == static_cast<std::time_t>(-1) && parts.tm_year != 69) return std::nullopt;
    seconds = static_cast<long long>(local);
  }
  return _timeFromEpoch(seconds, static_cast<std::int64_t>(fields.micros) * 1000);
}

}  // namespace zorvane::store
