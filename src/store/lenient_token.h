#pragma once

// A value in a JSON text that a strict decoder refuses although it still carries readable data,
// and the one scanner that finds them for every reader.

#include <cstddef>
#include <string_view>
#include <vector>

namespace zorvane::store {

struct LenientToken {
  enum class Kind {
    // A "\uXXXX" escape of a surrogate without its partner; reads as U+FFFD.
    LoneSurrogate,
    // An integer beyond 64 bits; reads as the text of its digits (and its nearest double).
    WideInteger,
    // A real beyond the finite doubles; reads as ±Infinity.
    HugeReal,
  };

  Kind kind;
  // Where the escape's backslash or the number's first byte is, and how many bytes it takes.
  std::size_t offset;
  std::size_t length;
  // Numbers: how many numbers (in value places) come before this one in the text.
  std::size_t ordinal;
  // Numbers: bytes that could carry the number on follow it directly ("1e999.5"), so the text
  // fails to decode anyway.
  bool runsOn;

  bool negative(std::string_view text) const { return text[offset] == '-'; }
};

// The lenient tokens of `text` in text order. Only values count: a number where a member name
// belongs stays an error for the decoder to report. Strings, escapes and words (true, false,
// null and anything else made of letters and digits) are skipped as the decoder reads them.
std::vector<LenientToken> _findLenientTokens(std::string_view text);

}  // namespace zorvane::store
