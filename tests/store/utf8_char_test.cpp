#include "store/utf8_char.h"

#include "store/json_decoding.h"
#include "store/json_values.h"
#include "store/report_error.h"
#include "store/text_formats.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace zorvane::store {
namespace {

// The characters of `text` as the reader gives them.
std::vector<char32_t> _characters(std::string_view text) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Char c = Utf8Char::at(text, i);
    out.push_back(c.codePoint);
    i += c.length;
  }
  return out;
}

std::string _utf8(const std::vector<char32_t>& characters) {
  std::string out;
  for (const char32_t cp : characters) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

constexpr char32_t R = Utf8Char::replacement;

struct Utf8Case {
  const char* name;
  std::string bytes;
  std::vector<char32_t> characters;
  // The offset of the first byte that is not well-formed UTF-8, or npos.
  std::size_t firstIllFormed;
};

const Utf8Case kCases[] = {
    {"ASCII", "a7", {U'a', U'7'}, std::string::npos},
    {"two, three and four bytes", "\xC2\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80", {0xA9, 0x4E2D, 0x1F600},
     std::string::npos},
    {"the last code point", "\xF4\x8F\xBF\xBF", {0x10FFFF}, std::string::npos},
    {"a byte that begins nothing", "a\xFF" "b", {U'a', R, U'b'}, 1},
    {"a lone continuation byte", "\x80" "a", {R, U'a'}, 0},
    {"a sequence cut short by a letter", "\xE3\x80" "A", {R, U'A'}, 0},
    {"a sequence cut short by the end", "A\xE3\x80", {U'A', R}, 1},
    {"two cut sequences", "\xE4\xB8\xE4\xB8" "x", {R, R, U'x'}, 0},
    {"an overlong form", "\xC0\x80", {R, R}, 0},
    {"an overlong three-byte form", "\xE0\x80\x80", {R, R, R}, 0},
    {"a surrogate", "\xED\xA0\x80", {R, R, R}, 0},
    {"beyond U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}, 0},
    {"a lead byte of the old five-byte forms", "\xF8\x88\x80\x80\x80", {R, R, R, R, R}, 0},
    {"U+FFFD itself is well-formed", "\xEF\xBF\xBD", {R}, std::string::npos},
};

// Ill-formed bytes read as U+FFFD, one for each maximal ill-formed piece: just as the snapshot's
// JSON writer replaces them (a root given on the command line is the one text that reaches it
// unchecked), and a file's bytes are refused at the first such piece.
TEST(Utf8Char, ReadsEachCharacterAndReplacesIllFormedPieces) {
  for (const Utf8Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(_characters(c.bytes), c.characters);
    const nlohmann::json text = c.bytes;
    EXPECT_EQ(text.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
              "\"" + _utf8(c.characters) + "\"");
    const std::string document = "[\"" + c.bytes + "\"]";
    if (c.firstIllFormed == std::string::npos) {
      EXPECT_NO_THROW(decodeJson(document, "f"));
    } else {
      try {
        decodeJson(document, "f");
        ADD_FAILURE() << "expected a failure";
      } catch (const ReportError& error) {
        EXPECT_EQ(error.message(),
                  "invalid UTF-8 byte at offset " + std::to_string(c.firstIllFormed + 2));
      }
    }
  }
}

// What the readers of texts make of characters: trimming stops at an ill-formed piece, and a
// short time counts it as one character.
TEST(Utf8Char, TextReadersCountTheSameCharacters) {
  EXPECT_EQ(_trim("\xE3\x80\x80 7\xC2\xA0"), "7");
  EXPECT_EQ(_trim(" \xE3\x80" "7 "), "\xE3\x80" "7");
  EXPECT_EQ(_trim("7\xE3\x80"), "7\xE3\x80");
  EXPECT_EQ(_shortDateTime("2026-05-08T10:15:30"), "2026-05-08 10:15");
  EXPECT_EQ(_shortDateTime("\xE3\x80" "026-05-08T10:15:30"), "\xE3\x80" "026-05-08 10:15");
  EXPECT_EQ(_shortDateTime("\xF0\x9F\x98\x80" "026-05-08T10:15:30"), "\xF0\x9F\x98\x80" "026-05-08 10:15");
}

}  // namespace
}  // namespace zorvane::store
