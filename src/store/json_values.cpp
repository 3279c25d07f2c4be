/*
 * Lenient readers over decoded JSON values, plus the number and text helpers they share. Most
 * readers turn a value into a LenientScalar with _scalarOf and apply the rules in lenient_scalar,
 * so values from any decoder read the same way. _realText and _parseNumberText convert between
 * doubles and text in the two directions. _trim decodes UTF-8 through Utf8Char to find Unicode
 * white space. Kept numbers are binary values with a marking subtype that hold the original number
 * text.
 */
#include "store/json_values.h"

#include "store/json_file.h"
#include "store/lenient_scalar.h"
#include "store/utf8_char.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

namespace zorvane::store {

namespace {

// Unicode White_Space plus the byte order mark.
bool _isSpace(char32_t cp) {
  switch (cp) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20:
    case 0x85: case 0xA0: case 0x1680: case 0x2028: case 0x2029: case 0x202F:
    case 0x205F: case 0x3000: case 0xFEFF:
      return true;
    default:
      // Besides the listed code points, U+2000 through U+200A count as white space.
      return cp >= 0x2000 && cp <= 0x200A;
  }
}

// Length of the white space sequence ending at `end` (exclusive), walking back one code point.
std::size_t _spaceBefore(std::string_view text, std::size_t end) {
  // A code point is at most four bytes; try each possible start.
  for (std::size_t length = 1; length <= 4 && length <= end; ++length) {
    const std::size_t start = end - length;
    const Utf8Char c = Utf8Char::at(text, start);
    // The shortest well-formed character that ends exactly at `end` decides the result. If it is
    // not white space, or no start yields one, the answer is 0 and trimming stops.
    if (c.wellFormed && c.length == length) return _isSpace(c.codePoint) ? length : 0;
  }
  return 0;
}

bool _isDigit(char c) { return c >= '0' && c <= '9'; }

// Returning a function-local static lets _mapValue and _field hand back a const reference that
// stays valid after the call.
const Json& _emptyObject() {
  static const Json empty = Json::object();
  return empty;
}

const Json& _nullValue() {
  static const Json null = nullptr;
  return null;
}

}  // namespace

std::string _realText(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  // Zero is handled before to_chars so that its sign survives as "-0.0".
  if (value == 0) return std::signbit(value) ? "-0.0" : "0.0";

  // Shortest round-trip digits and their decimal exponent, from the scientific form
  // "[-]d[.ddd]e[+-]xx".
  char buffer[64];
  // The scientific form carries the shortest round-trip digits, so 1234.5 gives "1.2345e+03".
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                    std::chars_format::scientific);
  const std::string_view sci(buffer, static_cast<std::size_t>(result.ptr - buffer));
  std::string out;
  std::size_t pos = 0;
  if (sci[pos] == '-') out.push_back('-'), ++pos;
  std::string digits;
  while (pos < sci.size() && sci[pos] != 'e') {
    if (sci[pos] != '.') digits.push_back(sci[pos]);
    ++pos;
  }
  int exponent = 0;
  // The exponent parse skips a '+' because from_chars does not accept one; "-03" parses to -3.
  std::from_chars(sci.data() + pos + 1 + (sci[pos + 1] == '+' ? 1 : 0), sci.data() + sci.size(),
                  exponent);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  // k is the number of significant digits. n is how many of them come before the decimal point.
  const int k = static_cast<int>(digits.size());
  const int n = exponent + 1;  // position of the decimal point relative to the digits
  // Integral values below 1e21 are written in full with ".0". For 100, digits "1", exponent 2 and
  // n 3 give "100.0".
  if (k <= n && n <= 21) {
    out += digits;
    out.append(static_cast<std::size_t>(n - k), '0');
    out += ".0";
  } else if (0 < n && n <= 21) {
    out += digits.substr(0, static_cast<std::size_t>(n));
    out += '.';
    out += digits.substr(static_cast<std::size_t>(n));
  } else if (-6 < n && n <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-n), '0');
    out += digits;
  } else {
    out += digits[0];
    if (k > 1) {
      out += '.';
      out += digits.substr(1);
    }
    out += 'e';
    out += exponent < 0 ? '-' : '+';
    out += std::to_string(exponent < 0 ? -exponent : exponent);
  }
  return out;
}

namespace {

// The binary subtype that marks a kept number ("N").
constexpr std::uint64_t kKeptNumberSubtype = 0x4E;

}  // namespace

Json _keptNumber(std::string text) {
  // The number text is stored as bytes in a binary value with kKeptNumberSubtype, which is the
  // only mark _keptNumberText accepts.
  return Json::binary(Json::binary_t::container_type(text.begin(), text.end()), kKeptNumberSubtype);
}

std::optional<std::string_view> _keptNumberText(const Json& value) {
  if (!value.is_binary()) return std::nullopt;
  const auto& bytes = value.get_binary();
  if (!bytes.has_subtype() || bytes.subtype() != kKeptNumberSubtype) return std::nullopt;
  // The view points into the value's own byte storage, so it is valid only while that value lives
  // unchanged.
  return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

LenientScalar _scalarOf(const Json& value, std::string& containerText) {
  LenientScalar scalar;
  switch (value.type()) {
    case Json::value_t::string:
      scalar.kind = LenientScalar::Kind::Text;
      scalar.text = value.get_ref<const std::string&>();
      return scalar;
    case Json::value_t::number_integer:
      scalar.kind = LenientScalar::Kind::Integer;
      scalar.integer = value.get<std::int64_t>();
      return scalar;
    case Json::value_t::number_unsigned:
      scalar.kind = LenientScalar::Kind::Unsigned;
      scalar.unsignedInteger = value.get<std::uint64_t>();
      return scalar;
    case Json::value_t::number_float:
      scalar.kind = LenientScalar::Kind::Real;
      scalar.real = value.get<double>();
      return scalar;
    case Json::value_t::boolean:
      scalar.kind = LenientScalar::Kind::Boolean;
      scalar.boolean = value.get<bool>();
      return scalar;
    case Json::value_t::null:
    case Json::value_t::discarded:
      return scalar;
    case Json::value_t::binary:
      if (const auto kept = _keptNumberText(value)) {
        // Kept text without ".", "e" or "E" is an integer beyond 64 bits and reads as its digits.
        // Anything else is an out-of-range real, so "1e400" parses to Infinity.
        if (kept->find_first_of(".eE") == std::string_view::npos) {
          scalar.kind = LenientScalar::Kind::Text;
          scalar.text = *kept;
        } else {
          scalar.kind = LenientScalar::Kind::Real;
          scalar.real = _parseNumberText(*kept).value_or(0);
        }
        return scalar;
      }
      break;
    case Json::value_t::array:
    case Json::value_t::object:
      break;
  }
  // Containers: compact JSON with the same number and text forms as the file format.
  try {
    containerText = _encodeJsonCompact(value);
  } catch (const std::exception&) {
    // If encoding fails, for instance on a non-finite real inside, the container reads as an empty
    // one of its kind.
    containerText = value.is_array() ? "[]" : "{}";
  }
  scalar.kind = LenientScalar::Kind::Container;
  // scalar.text views the caller's containerText, so each caller keeps that string alive as long
  // as it uses the scalar.
  scalar.text = containerText;
  return scalar;
}

std::string _textForm(const Json& value) {
  std::string containerText;
  std::string text;
  _textFormInto(_scalarOf(value, containerText), text);
  return text;
}

std::string _trim(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    const Utf8Char c = Utf8Char::at(text, begin);
    // Leading trimming stops at the first malformed or non-space character.
    if (!c.wellFormed || !_isSpace(c.codePoint)) break;
    begin += c.length;
  }
  std::size_t end = text.size();
  while (end > begin) {
    // Trailing white space is removed one code point at a time from the end.
    const std::size_t length = _spaceBefore(text, end);
    if (length == 0) break;
    end -= length;
  }
  return std::string(text.substr(begin, end - begin));
}

std::optional<double> _parseNumberText(std::string_view input) {
  const std::string text = _trim(input);
  std::string_view rest(text);
  bool negative = false;
  if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
    negative = rest[0] == '-';
    rest.remove_prefix(1);
  }
  // "NaN" and "Infinity" are accepted after an optional sign; "-NaN" still gives NaN.
  if (rest == "NaN") return std::numeric_limits<double>::quiet_NaN();
  if (rest == "Infinity") {
    return negative ? -std::numeric_limits<double>::infinity()
                    : std::numeric_limits<double>::infinity();
  }

  // digits [. digits] with at least one digit, then an optional exponent.
  std::size_t i = 0;
  std::size_t digitCount = 0;
  while (i < rest.size() && _isDigit(rest[i])) ++i, ++digitCount;
  const std::size_t integerDigits = digitCount;
  if (i < rest.size() && rest[i] == '.') {
    ++i;
    while (i < rest.size() && _isDigit(rest[i])) ++i, ++digitCount;
  }
  // At least one digit is needed on either side of the point, so "." and "e5" fail while ".5" and
  // "5." pass.
  if (digitCount == 0) return std::nullopt;
  const std::size_t mantissaEnd = i;
  if (i < rest.size() && (rest[i] == 'e' || rest[i] == 'E')) {
    ++i;
    if (i < rest.size() && (rest[i] == '+' || rest[i] == '-')) ++i;
    std::size_t exponentDigits = 0;
    while (i < rest.size() && _isDigit(rest[i])) ++i, ++exponentDigits;
    if (exponentDigits == 0) return std::nullopt;
  }
  // Any leftover character, as in "1.2.3" or "12abc", rejects the whole text.
  if (i != rest.size()) return std::nullopt;

  // from_chars does not take "5." in every library version; give it "5.0" style text.
  std::string normalized(rest.substr(0, mantissaEnd));
  // "5." becomes "5.0" and ".5" becomes "0.5". Any exponent is then appended after the mantissa,
  // so ".5e3" becomes "0.5e3".
  if (normalized.back() == '.') normalized += '0';
  if (normalized.front() == '.') normalized.insert(normalized.begin(), '0');
  normalized += rest.substr(mantissaEnd);

  double value = 0;
  const auto result =
      std::from_chars(normalized.data(), normalized.data() + normalized.size(), value);
  // from_chars reports result_out_of_range for overflow and for underflow alike.
  if (result.ec == std::errc::result_out_of_range) {
    // Too large gives infinity, too small gives zero: judge by the decimal exponent of the
    // first significant digit.
    long long exponent = 0;
    const auto e = rest.find_first_of("eE");
    if (e != std::string_view::npos) {
      std::string_view exp = rest.substr(e + 1);
      bool expNegative = false;
      if (!exp.empty() && (exp[0] == '+' || exp[0] == '-')) {
        expNegative = exp[0] == '-';
        exp.remove_prefix(1);
      }
      for (char c : exp) {
        // The exponent is capped at 1e9, so a long run of exponent digits cannot overflow.
        exponent = std::min<long long>(exponent * 10 + (c - '0'), 1'000'000'000LL);
      }
      if (expNegative) exponent = -exponent;
    }
    // Position of the first non-zero digit relative to the decimal point.
    long long lead = 0;
    std::size_t k = 0;
    const std::string_view mantissa = rest.substr(0, mantissaEnd);
    for (; k < mantissa.size(); ++k) {
      if (mantissa[k] == '.') continue;
      if (mantissa[k] != '0') break;
    }
    const long long firstDigitIndex = static_cast<long long>(k);
    // The mantissa is read as 0.d times a power of ten. For "123.4", the first digit is at index 0
    // of 3 integer digits, so lead is 3. For "0.00012", index 5 (counting the ".") gives lead -3.
    // With exponent 400 the first sum is 403, so the value is infinity; with -400 the second sum
    // is -403, so the value is 0.
    lead = firstDigitIndex < static_cast<long long>(integerDigits)
               ? static_cast<long long>(integerDigits) - firstDigitIndex
               : -(firstDigitIndex - static_cast<long long>(integerDigits) - 1);
    value = exponent + lead > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (result.ec != std::errc() || result.ptr != normalized.data() + normalized.size()) {
    return std::nullopt;
  }
  // The sign is applied last, so "-1e400" gives -infinity and "-1e-400" gives -0.0.
  return negative ? -value : value;
}

std::string _stringValue(const Json& value, std::string_view fallback) {
  std::string containerText;
  std::string text;
  _stringInto(_scalarOf(value, containerText), text, fallback);
  return text;
}

double _numberValue(const Json& value) {
  std::string containerText;
  return _numberOf(_scalarOf(value, containerText));
}

const Json& _mapValue(const Json& value) { return value.is_object() ? value : _emptyObject(); }

const Json& _field(const Json& object, std::string_view key) {
  if (!object.is_object()) return _nullValue();
  // A find on the const object never inserts the key.
  const auto it = object.find(std::string(key));
  return it == object.end() ? _nullValue() : *it;
}

std::vector<Json> _listValue(const Json& value) {
  if (!value.is_array()) return {};
  // The elements are copied into the vector.
  return std::vector<Json>(value.begin(), value.end());
}

std::vector<std::string> _textList(const Json& value) {
  std::vector<std::string> texts;
  if (!value.is_array()) return texts;
  texts.reserve(value.size());
  for (const auto& element : value) texts.push_back(_textForm(element));
  return texts;
}

double _parseInputNumber(std::string_view text) {
  std::string cleaned = _trim(text);
  // Every comma is removed wherever it sits, so "1,234.5" gives 1234.5 and "1,2,3" gives 123.
  std::erase(cleaned, ',');
  return _parseNumberText(cleaned).value_or(0.0);
}

}  // namespace zorvane::store
