#pragma once

// One character read from UTF-8 text: the one reading of UTF-8 bytes in the project (trimming,
// counting characters, comparing by UTF-16 code units, hashing, checking a file). What is not
// well-formed reads as U+FFFD, one for each maximal ill-formed piece (a byte that cannot begin a
// sequence, or the start of a sequence cut short), as the JSON writer of the snapshot replaces
// such bytes.

#include <cstddef>
#include <string_view>

namespace zorvane::store {

struct Utf8Char {
  static constexpr char32_t replacement = 0xFFFD;

  char32_t codePoint = replacement;
  // The bytes read, at least 1.
  std::size_t length = 1;
  // False for U+FFFD standing for ill-formed bytes.
  bool wellFormed = false;

  // The character that starts at byte `i` of `text` (`i` < `text.size()`).
  static constexpr Utf8Char at(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char b0 = byte(i);
    if (b0 < 0x80) return {b0, 1, true};
    std::size_t length = 0;
    char32_t value = 0;
    // The second byte's range; the later ones are 0x80..0xBF. Ranges narrower than that shut
    // out overlong forms, surrogates and code points beyond U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      length = 2, value = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      length = 3, value = b0 & 0x0F;
      if (b0 == 0xE0) low = 0xA0;
      if (b0 == 0xED) high = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      length = 4, value = b0 & 0x07;
      if (b0 == 0xF0) low = 0x90;
      if (b0 == 0xF4) high = 0x8F;
    } else {
      return {};
    }
    for (std::size_t k = 1; k < length; ++k) {
      if (i + k >= text.size()) return {replacement, k, false};
      const unsigned char b = byte(i + k);
      if (b < (k == 1 ? low : 0x80) || b > (k == 1 ? high : 0xBF)) return {replacement, k, false};
      value = (value << 6) | (b & 0x3F);
    }
    return {value, length, true};
  }
};

}  // namespace zorvane::store
