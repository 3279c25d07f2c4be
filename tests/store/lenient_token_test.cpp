/*
 * Tests the scan that marks the places in JSON text that a strict decoder would refuse: lone
 * surrogate escapes, integers outside the 64-bit range and reals past the double range. It also
 * tests how a `LenientScalar` of each kind becomes a string and a number. The helper `found` turns
 * each token into its kind, its exact slice of the input, its ordinal and its run-on flag, so each
 * case compares the whole list at once.
 */
#include "store/lenient_token.h"

#include "store/lenient_scalar.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zorvane::store {
namespace {

using Kind = LenientToken::Kind;

// Lone surrogates get their ordinal set to 0 by `found`, so only number tokens are compared on it.
struct Found {
  Kind kind;
  std::string text;
  std::size_t ordinal;
  bool runsOn;

  bool operator==(const Found&) const = default;
};

std::vector<Found> found(std::string_view text) {
  std::vector<Found> result;
  for (const auto& token : _findLenientTokens(text)) {
    // Offset and length index into the scanned text, so the slice is the token exactly as written.
    result.push_back({token.kind, std::string(text.substr(token.offset, token.length)),
                      token.kind == Kind::LoneSurrogate ? 0 : token.ordinal, token.runsOn});
  }
  return result;
}

// The ordinal counts every number in a value position, not just flagged ones: in "[1,
// 18446744073709551616]" the wide integer has ordinal 1. In "high then high" only the first escape
// is lone, because the next two form a pair. Numbers in key position, inside strings or inside
// bare words are not reported. "1e999.5" is cut at "1e999" and marked as running on. A tiny real
// reads as zero, so it is not flagged.
TEST(LenientTokens, FindsOnlyValuesAStrictDecoderRefuses) {
  const struct {
    const char* name;
    const char* text;
    std::vector<Found> expected;
  } cases[] = {
      {"plain document", R"({"a": [1, -2.5e3, "x\n"], "b": true})", {}},
      {"paired surrogates", R"(["\ud83d\ude00"])", {}},
      {"lone high surrogate", R"(["a\ud800b"])", {{Kind::LoneSurrogate, R"(\ud800)", 0, false}}},
      {"lone low surrogate", R"(["\udfff"])", {{Kind::LoneSurrogate, R"(\udfff)", 0, false}}},
      {"high then high",
       R"(["\ud800\ud801\udc00"])",
       {{Kind::LoneSurrogate, R"(\ud800)", 0, false}}},
      {"escaped backslash before u", R"(["\\ud800"])", {}},
      {"largest 64-bit integers", R"([18446744073709551615, -9223372036854775808])", {}},
      {"integer beyond 64 bits",
       R"([1, 18446744073709551616])",
       {{Kind::WideInteger, "18446744073709551616", 1, false}}},
      {"negative integer beyond 64 bits",
       R"([-9223372036854775809])",
       {{Kind::WideInteger, "-9223372036854775809", 0, false}}},
      {"real beyond the doubles",
       R"({"a": 1e309, "b": -1.5E+400})",
       {{Kind::HugeReal, "1e309", 0, false}, {Kind::HugeReal, "-1.5E+400", 1, false}}},
      {"tiny real reads as zero", R"([1e-400])", {}},
      {"number where a name belongs", R"({1e999: 1})", {}},
      {"number inside a text", R"(["1e999"])", {}},
      {"number inside a word", R"([x1e999])", {}},
      {"number that runs on", R"([1e999.5])", {{Kind::HugeReal, "1e999", 0, true}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(found(c.text), c.expected) << c.name;
  }
}

// `_stringInto` writes the trimmed text, or the fallback when it is blank or null. Numbers come
// from numeric kinds and from numeric texts, and booleans and containers give no number.
TEST(LenientScalar, TextsAndNumbersOfEveryKind) {
  using K = LenientScalar::Kind;
  // Builds a scalar with only its kind set, so each case fills the one field that matches its
  // kind.
  const auto scalar = [](K kind) {
    LenientScalar s;
    s.kind = kind;
    return s;
  };
  LenientScalar text = scalar(K::Text);
  text.text = "\u3000 7.5 \uFEFF";
  LenientScalar blank = scalar(K::Text);
  blank.text = " ";
  LenientScalar integer = scalar(K::Integer);
  integer.integer = -42;
  LenientScalar wide = scalar(K::Unsigned);
  wide.unsignedInteger = 18446744073709551615u;
  LenientScalar real = scalar(K::Real);
  real.real = 2.0;
  LenientScalar yes = scalar(K::Boolean);
  yes.boolean = true;
  LenientScalar list = scalar(K::Container);
  list.text = "[1]";
  const struct {
    const char* name;
    LenientScalar value;
    const char* string;
    std::optional<double> number;
  } cases[] = {
      {"null", scalar(K::Null), "-", std::nullopt},
      {"padded text", text, "7.5", 7.5},
      {"blank text", blank, "-", std::nullopt},
      {"integer", integer, "-42", -42.0},
      {"unsigned", wide, "18446744073709551615", 18446744073709551615.0},
      {"integral real", real, "2.0", 2.0},
      {"boolean", yes, "true", std::nullopt},
      {"container", list, "[1]", std::nullopt},
  };
  for (const auto& c : cases) {
    // The output starts non-empty to show that `_stringInto` replaces its contents rather than
    // appending.
    std::string out = "reused storage";
    _stringInto(c.value, out, "-");
    EXPECT_EQ(out, c.string) << c.name;
    EXPECT_EQ(_optionalNumberOf(c.value), c.number) << c.name;
    // `_numberOf` must agree with `_optionalNumberOf`, with 0.0 wherever the optional number is
    // empty.
    EXPECT_EQ(_numberOf(c.value), c.number.value_or(0.0)) << c.name;
  }
}

}  // namespace
}  // namespace zorvane::store
