#pragma once

// The shared text formats for numbers, dates and clock times.

#include "store/clock.h"

#include <optional>
#include <string>
#include <string_view>

namespace zorvane::store {

// "-" for exactly 0; otherwise fixed point with `digits` decimals, halves away from zero
// (judged on the exact binary value). Never exponent form.
std::string formatNumber(double x, int digits = 2);

// Fixed point with `digits` decimals like formatNumber, but 0 (either sign) written out
// ("0.00"): for figures where 0 is a value, not the absence of one.
std::string formatFixed(double x, int digits = 2);

// "0.00%" for 0; "+x.xx%" above 0; "-x.xx%" below 0.
std::string formatSignedPercent(double x);

// An interval as the screens, copies and files show it: "−3.18% ~ −1.45%", the two bounds'
// texts joined by a spaced tilde, a leading "-" written as the minus sign U+2212 ("-" alone, no
// value, stays).
std::string rangeText(std::string_view low, std::string_view high);

// Local calendar date "YYYY-MM-DD".
std::string _dateText(TimePoint t);

// `_dateText` of the clock's now.
std::string _todayText(const Clock& clock);

// Local time of day "HH:MM:SS".
std::string _clockText(TimePoint t);

// Local time "YYYYMMDD-HHMMSS", as the names of the automatic copies of the own files carry it.
std::string _fileStampText(TimePoint t);
// The time a `_fileStampText` names; none for any other text.
std::optional<TimePoint> _parseFileStamp(std::string_view text);

// ISO time text "YYYY-MM-DDTHH:MM:SS.mmm" plus three microsecond digits when not zero;
// local time without designator, or UTC with a trailing "Z".
std::string isoTimeText(TimePoint t, bool utc = false);

// First 16 characters with the first "T" replaced by a blank; shorter texts unchanged.
std::string _shortDateTime(std::string_view text);

// ISO 8601 date or date-time (the first blank read as "T"); local time unless "Z" or an offset
// is given. Empty, "-" or unparseable text gives none.
std::optional<TimePoint> _parseDateTime(std::string_view text);

}  // namespace zorvane::store
