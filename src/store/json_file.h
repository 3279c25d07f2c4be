#pragma once

// Reading and writing whole JSON files.

#include "store/json_values.h"

#include <string>

namespace zorvane::store {

// Encodes with a two-blank indent, keys in insertion order, reals by their text form,
// "{}" / "[]" for empty containers, no trailing line break. Throws on non-finite numbers.
std::string encodeJson(const Json& value);

// Writes `value` encoded as above, creating missing parent directories. Atomic: a temporary
// file in the same folder is written, flushed and renamed over the target, so a failure leaves
// the previous file untouched.
void writeJsonFile(const std::string& path, const Json& value);

// Writes raw bytes atomically, the same way.
void writeFileAtomically(const std::string& path, const std::string& bytes);

// Whole file as UTF-8, decoded as one JSON document; throws ReportFormatError (with the path
// and the decoder's reason) on invalid UTF-8 or JSON.
Json readJsonFile(const std::string& path);

}  // namespace zorvane::store
