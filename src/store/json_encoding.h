#pragma once

// JSON text as the program writes it.

#include "store/json_values.h"

#include <string>

namespace zorvane::store {

// Encodes with a two-blank indent, keys in insertion order, reals by their text form,
// "{}" / "[]" for empty containers, no trailing line break; a kept number (`_keptNumber`) as its
// text. Throws std::invalid_argument on non-finite numbers, naming where the value sits
// ("positions[2].shares: JSON cannot hold the non-finite number Infinity").
std::string encodeJson(const Json& value);

// Compact single-line JSON with the same number and text forms as encodeJson; used for the text
// form of arrays and objects. Throws on non-finite numbers.
std::string _encodeJsonCompact(const Json& value);

}  // namespace zorvane::store
