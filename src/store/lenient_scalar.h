#pragma once

// One decoded JSON value as the lenient readers see it, whichever decoder produced it. It only
// views its text, so a fast reader can hand over values straight from its decoder's buffer;
// the rules for turning it into a text or a number live here and nowhere else.

#include "store/json_values.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zorvane::store {

struct LenientScalar {
  // An absent value reads like Null.
  enum class Kind { Null, Boolean, Integer, Unsigned, Real, Text, Container };

  Kind kind = Kind::Null;
  bool boolean = false;
  std::int64_t integer = 0;
  std::uint64_t unsignedInteger = 0;
  double real = 0;
  // Text: the text itself. Container: its compact encoding (the container's text form).
  std::string_view text;
};

// `value` as the lenient readers see it; a container's compact encoding goes to
// `containerText`, which the result views.
LenientScalar _scalarOf(const Json& value, std::string& containerText);

// The text form into `out`, reusing its storage: texts unchanged, integers as digits, reals by
// `_realText`, true/false, null as "null", containers by their compact encoding.
void _textFormInto(const LenientScalar& value, std::string& out);

// The text form (null gives ""), trimmed; `fallback` (not trimmed) when that is empty.
void _stringInto(const LenientScalar& value, std::string& out, std::string_view fallback = "");

// Numbers as reals; anything else through its text form and the number grammar; 0 on failure.
double _numberOf(const LenientScalar& value);

// As `_numberOf`, but none for null and for a text form that does not parse.
std::optional<double> _optionalNumberOf(const LenientScalar& value);

}  // namespace zorvane::store
