#pragma once

// Lenient readers over decoded JSON values. None of them ever fails: each turns whatever it is
// given into a value of the wanted kind, or into a fallback. An absent key reads like null.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvane::store {

using Json = nlohmann::ordered_json;

// A number that no double or 64-bit integer holds (a real beyond the doubles' range, an integer
// beyond 64 bits), kept as the text it was read from, so that a file the program rewrites keeps
// it exactly as it was. The readers below take it as they take the number when it is decoded
// without its text: a real as ±Infinity, an integer as the text of its digits.
Json _keptNumber(std::string text);

// The text of a kept number; none for any other value.
std::optional<std::string_view> _keptNumberText(const Json& value);

// The text form of a value: texts unchanged, integers as digits, reals as the shortest
// round-trip decimal (integral reals keep ".0"; exponent form at >= 1e21 or < 1e-6),
// true/false, null as "null".
std::string _textForm(const Json& value);

// Shortest decimal that reads back to the same double, with the exponent rules above.
std::string _realText(double value);

// Removes leading and trailing Unicode white space (U+3000 and U+FEFF included).
std::string _trim(std::string_view text);

// The number grammar: optional white space, optional sign, digits with optional "." and
// fraction (".5" and "5." accepted), optional exponent; or "NaN" / "Infinity".
std::optional<double> _parseNumberText(std::string_view text);

// Text form (null gives ""), trimmed; empty result gives `fallback` (not trimmed).
std::string _stringValue(const Json& value, std::string_view fallback = "");

// Numbers as reals; anything else through its text form and the number grammar; 0 on failure.
double _numberValue(const Json& value);

// The value if it is an object, otherwise a shared empty object.
const Json& _mapValue(const Json& value);

// Member lookup that treats a non-object or a missing key as null (never inserts).
const Json& _field(const Json& object, std::string_view key);

// The elements of an array; any other value gives no elements.
std::vector<Json> _listValue(const Json& value);

// Each element's text form (elements neither trimmed nor dropped); non-arrays give none.
std::vector<std::string> _textList(const Json& value);

// Numbers typed by the user: trimmed, every "," removed, then the number grammar; 0 on failure.
double _parseInputNumber(std::string_view text);

}  // namespace zorvane::store
