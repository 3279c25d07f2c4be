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
//
// With `NumberTexts::Kept` those two numbers are kept as the text they were read from
// (`_keptNumber`), which the lenient readers take the same way and the encoder writes back as
// it was: for the program's own files, which it reads, changes and rewrites.
enum class NumberTexts { Decoded, Kept };
Json decodeJson(std::string bytes, const std::string& source,
                NumberTexts numbers = NumberTexts::Decoded);

}  // namespace zorvane::store
