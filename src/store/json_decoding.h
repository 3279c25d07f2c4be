#pragma once

// Decoding JSON text into a document, leniently where the data is still readable.

#include "store/json_values.h"

#include <string>

namespace zorvane::store {

// Decodes one JSON document. Throws ReportError of kind Format (with `source`, usually the path,
// and the decoder's reason, quoting at most a short excerpt of the input) on invalid UTF-8 or
// JSON (empty input included), a byte order mark, a NUL byte or nesting beyond maxJsonDepth;
// ReportError of kind FileSystem when the document does not fit in memory. Lenient where the
// data is still readable: a lone surrogate escape reads as U+FFFD, a real beyond the doubles as
// ±Infinity, and an integer beyond 64 bits as the text of its digits (so its text form stays
// exact and its number is the nearest double). Time and memory are linear in the input, however
// many members an object has.
Json decodeJson(std::string bytes, const std::string& source);

}  // namespace zorvane::store
