/*
 * Scans raw JSON text, without decoding it, for spots a standard decoder would not keep exactly:
 * lone UTF-16 surrogate escapes, integers beyond 64 bits, and reals that overflow a double. A
 * stack of object/array flags tells member names from values. Strings are skipped escape by
 * escape, and numbers are measured by the strict JSON grammar. Each hit records its kind, offset,
 * length, the count of value numbers before it, and whether number-like characters follow.
 * Malformed text is stepped over one character at a time, so the scan never fails.
 */
#include "store/lenient_token.h"

#include "store/json_values.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

namespace zorvane::store {

namespace {

bool _isTokenDigit(char c) { return c >= '0' && c <= '9'; }

int _hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The code unit of the "\uXXXX" escape at `at`, or -1.
int _escapedUnit(std::string_view text, std::size_t at) {
  // A full escape needs six characters: a backslash, "u" and four hex digits.
  if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u') return -1;
  int unit = 0;
  for (std::size_t k = at + 2; k < at + 6; ++k) {
    const int digit = _hexValue(text[k]);
    if (digit < 0) return -1;
    unit = unit * 16 + digit;
  }
  return unit;
}

// The length of the JSON number at `at` by the strict grammar, 0 when there is none;
// `integral` tells whether it has neither fraction nor exponent.
std::size_t _numberLength(std::string_view text, std::size_t at, bool& integral) {
  std::size_t i = at;
  const std::size_t n = text.size();
  if (i < n && text[i] == '-') ++i;
  if (i == n || !_isTokenDigit(text[i])) return 0;
  // A leading zero ends the integer part, so "0123" measures only "0" and leaves a following
  // digit.
  if (text[i] == '0') {
    ++i;
  } else {
    while (i < n && _isTokenDigit(text[i])) ++i;
  }
  integral = true;
  if (i < n && text[i] == '.') {
    ++i;
    // A point or exponent with no digit after it, as in "1." or "1e", means no number at all.
    if (i == n || !_isTokenDigit(text[i])) return 0;
    while (i < n && _isTokenDigit(text[i])) ++i;
    integral = false;
  }
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    if (i == n || !_isTokenDigit(text[i])) return 0;
    while (i < n && _isTokenDigit(text[i])) ++i;
    integral = false;
  }
  return i - at;
}

bool _fitsSixtyFourBits(std::string_view token) {
  const char* end = token.data() + token.size();
  // Negative tokens must fit int64 and others uint64: 18446744073709551615 fits, while
  // -9223372036854775809 does not.
  if (token.front() == '-') {
    std::int64_t value = 0;
    return std::from_chars(token.data(), end, value).ec == std::errc();
  }
  std::uint64_t value = 0;
  return std::from_chars(token.data(), end, value).ec == std::errc();
}

bool _continuesNumber(char c) {
  return _isTokenDigit(c) || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
}

}  // namespace

std::vector<LenientToken> _findLenientTokens(std::string_view text) {
  std::vector<LenientToken> tokens;
  // Whether each open container is an object, to tell member names from values.
  std::vector<bool> inObject;
  bool expectName = false;
  std::size_t ordinal = 0;
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    const char c = text[i];
    switch (c) {
      case '{':
        inObject.push_back(true);
        // Right after "{", the next token is a member name; after "," that holds only inside an
        // object.
        expectName = true;
        ++i;
        continue;
      case '[':
        inObject.push_back(false);
        expectName = false;
        ++i;
        continue;
      case '}':
      case ']':
        if (!inObject.empty()) inObject.pop_back();
        expectName = false;
        ++i;
        continue;
      case ',':
        expectName = !inObject.empty() && inObject.back();
        ++i;
        continue;
      case ':':
        expectName = false;
        ++i;
        continue;
      default:
        break;
    }
    if (c == '"') {
      for (++i; i < n && text[i] != '"';) {
        if (text[i] != '\\') {
          ++i;
          continue;
        }
        const int unit = _escapedUnit(text, i);
        // A negative unit means a short escape such as \n, or a broken one, so two characters are
        // skipped. A valid escape outside the surrogate range skips six.
        if (unit < 0xD800 || unit > 0xDFFF) {  // any other escape, or a broken one
          i += unit < 0 ? 2 : 6;
          continue;
        }
        // A high surrogate directly followed by an escaped low surrogate is a pair, and all twelve
        // characters are skipped.
        if (unit <= 0xDBFF) {
          const int low = _escapedUnit(text, i + 6);
          if (low >= 0xDC00 && low <= 0xDFFF) {
            i += 12;
            continue;
          }
        }
        // A low surrogate alone, or a high surrogate without its low half, is reported with
        // ordinal 0.
        tokens.push_back({LenientToken::Kind::LoneSurrogate, i, 6, 0, false});
        i += 6;
      }
      // This steps past the closing quote; an unterminated string runs the scan to the end.
      ++i;
      continue;
    }
    // Numbers in name position are neither measured nor counted.
    if ((c == '-' || _isTokenDigit(c)) && !expectName) {
      bool integral = false;
      const std::size_t length = _numberLength(text, i, integral);
      // Text such as "-x" or "1." advances by a single character and is not counted as a number.
      if (length == 0) {
        ++i;
        continue;
      }
      const std::string_view token = text.substr(i, length);
      const bool runsOn = i + length < n && _continuesNumber(text[i + length]);
      // Integers are reported when they do not fit 64 bits, and reals only when they parse to
      // infinity; an underflowing real such as 1e-400 is not reported.
      if (integral ? !_fitsSixtyFourBits(token) : std::isinf(_parseNumberText(token).value_or(0))) {
        tokens.push_back({integral ? LenientToken::Kind::WideInteger : LenientToken::Kind::HugeReal,
                          i, length, ordinal, runsOn});
      }
      // Every value number advances the ordinal, reported or not, so it is the number's index in
      // document order.
      ++ordinal;
      i += length;
      continue;
    }
    // Words such as true, false and null are skipped whole, digits included, so "a1" yields no
    // number.
    if (c >= 'a' && c <= 'z') {
      while (i < n && ((text[i] >= 'a' && text[i] <= 'z') || _isTokenDigit(text[i]))) ++i;
      continue;
    }
    ++i;
  }
  return tokens;
}

}  // namespace zorvane::store
