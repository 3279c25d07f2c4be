/*
 * Turns a LenientScalar into text or a number. _textFormInto gives the raw text form. _stringInto
 * trims it and substitutes a fallback for null or empty results. _optionalNumberOf takes numeric
 * kinds directly and parses texts and container encodings with _parseNumberText, and _numberOf
 * turns a failure into 0.
 */
#include "store/lenient_scalar.h"

#include <charconv>

namespace zorvane::store {

namespace {

template <typename Integer>
void _assignDigits(Integer number, std::string& out) {
  // 24 characters hold any 64-bit value: the int64 minimum and the uint64 maximum each take 20.
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  out.assign(digits, static_cast<std::size_t>(end - digits));
}

// Only a text that starts or ends with a control, a blank or a non-ASCII byte can carry the
// white space that trimming removes.
bool _mayNeedTrim(std::string_view text) {
  if (text.empty()) return false;
  const auto first = static_cast<unsigned char>(text.front());
  const auto last = static_cast<unsigned char>(text.back());
  // Leading white space starts with a byte at or below 0x20 or a lead byte from 0x80 up. Trailing
  // multibyte white space ends with a continuation byte. Texts that fail this test are copied
  // without running _trim.
  return first <= 0x20 || first >= 0x80 || last <= 0x20 || last >= 0x80;
}

}  // namespace

void _textFormInto(const LenientScalar& value, std::string& out) {
  switch (value.kind) {
    case LenientScalar::Kind::Text:
    case LenientScalar::Kind::Container:
      out.assign(value.text);
      return;
    case LenientScalar::Kind::Integer:
      _assignDigits(value.integer, out);
      return;
    case LenientScalar::Kind::Unsigned:
      _assignDigits(value.unsignedInteger, out);
      return;
    case LenientScalar::Kind::Real:
      out = _realText(value.real);
      return;
    case LenientScalar::Kind::Boolean:
      out.assign(value.boolean ? "true" : "false");
      return;
    case LenientScalar::Kind::Null:
      out.assign("null");
      return;
  }
}

void _stringInto(const LenientScalar& value, std::string& out, std::string_view fallback) {
  // Null gives the fallback directly, not the "null" that _textFormInto would write.
  if (value.kind == LenientScalar::Kind::Null) {
    out.assign(fallback);
    return;
  }
  if (value.kind == LenientScalar::Kind::Text) {
    if (_mayNeedTrim(value.text))
      out = _trim(value.text);
    else
      out.assign(value.text);
  } else {
    _textFormInto(value, out);
    // Numbers, booleans and container encodings are trimmed too, through their text form.
    if (_mayNeedTrim(out)) out = _trim(out);
  }
  // The fallback is used as given, without trimming.
  if (out.empty()) out.assign(fallback);
}

double _numberOf(const LenientScalar& value) { return _optionalNumberOf(value).value_or(0.0); }

std::optional<double> _optionalNumberOf(const LenientScalar& value) {
  switch (value.kind) {
    case LenientScalar::Kind::Integer:
      return static_cast<double>(value.integer);
    case LenientScalar::Kind::Unsigned:
      return static_cast<double>(value.unsignedInteger);
    case LenientScalar::Kind::Real:
      return value.real;
    case LenientScalar::Kind::Null:
      return std::nullopt;
    case LenientScalar::Kind::Text:
    case LenientScalar::Kind::Container:
      // A container's compact encoding rarely parses, so "[]" gives none here and 0 from
      // _numberOf.
      return _parseNumberText(value.text);
    case LenientScalar::Kind::Boolean:
      break;
  }
  // "true" and "false" are no numbers.
  return std::nullopt;
}

}  // namespace zorvane::store
