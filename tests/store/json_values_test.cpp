/*
 * Tests the JSON value helpers that turn loosely typed JSON into text and numbers: `_realText`
 * renders doubles in their shortest form that reads back exactly, `_parseNumberText` decides which
 * texts count as numbers, and `_trim` strips Unicode white space. The higher helpers (`_textForm`,
 * `_stringValue`, `_numberValue`, `_mapValue`, `_field`, `_listValue`, `_textList`,
 * `_parseInputNumber`) must never throw on a value of the wrong shape. Most tests run a table of
 * cases and stream each row's text into the failure message, so a failing row names itself.
 */
#include "store/json_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zorvane::store {
namespace {

// The rows pin where the form switches. 1e-7 takes an exponent but 1e-6 is written out as
// "0.000001". 1e20 is written in full but 1e21 becomes "1e+21". Exponents carry no padding,
// integral values always end in ".0", and the non-finite values have fixed spellings.
TEST(RealText, ShortestRoundTripWithExponentRules) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {12.0, "12.0"},
      {0.5, "0.5"},
      {-0.0, "-0.0"},
      {0.0, "0.0"},
      {1e21, "1e+21"},
      {1e-7, "1e-7"},
      {1.5e-7, "1.5e-7"},
      {1e-6, "0.000001"},
      {1e20, "100000000000000000000.0"},
      {123456789012345680000.0, "123456789012345680000.0"},
      {1.2345e25, "1.2345e+25"},
      {0.1 + 0.2, "0.30000000000000004"},
      {-3.25, "-3.25"},
      {71.5, "71.5"},
      {5e-324, "5e-324"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
      {std::numeric_limits<double>::infinity(), "Infinity"},
      {-std::numeric_limits<double>::infinity(), "-Infinity"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(_realText(c.value), c.text) << c.text;
    // NaN never compares equal to itself, so only finite rows check the round trip; NumberGrammar
    // covers reading the non-finite spellings.
    if (std::isfinite(c.value)) {
      EXPECT_EQ(_parseNumberText(_realText(c.value)), c.value) << "round trip of " << c.text;
    }
  }
}

// Integers print without a point and reals always keep one, even when parsed from "1e3". A string
// comes back exactly as stored; here its trailing space is kept.
TEST(TextForm, ScalarsOfEveryKind) {
  EXPECT_EQ(_textForm(Json("abc ")), "abc ");
  EXPECT_EQ(_textForm(Json(600519)), "600519");
  EXPECT_EQ(_textForm(Json(-42)), "-42");
  // The largest unsigned 64-bit value must print in full rather than pass through a signed or
  // double form.
  EXPECT_EQ(_textForm(Json(std::uint64_t{18446744073709551615ULL})), "18446744073709551615");
  EXPECT_EQ(_textForm(Json(1.0)), "1.0");
  EXPECT_EQ(_textForm(Json::parse("1e3")), "1000.0");
  EXPECT_EQ(_textForm(Json(true)), "true");
  EXPECT_EQ(_textForm(Json(false)), "false");
  EXPECT_EQ(_textForm(Json(nullptr)), "null");
  // Containers render compactly; no caller depends on the exact form.
  EXPECT_EQ(_textForm(Json::parse(R"([1,"a",2.0])")), R"([1,"a",2.0])");
}

// The rows cover the ideographic space, U+FEFF, no-break space, em space and paragraph separator
// at either end, while white space inside the text ("a b") is kept.
TEST(Trim, RemovesUnicodeWhiteSpaceOnly) {
  const struct {
    const char* input;
    const char* trimmed;
  } cases[] = {
      {"  abc\t\n", "abc"},
      {"\u3000\u4E2D\u6587\u3000", "\u4E2D\u6587"},
      {"\uFEFFx\uFEFF", "x"},
      {"\u00A0\u2003a b\u2029", "a b"},
      {"   ", ""},
      {"", ""},
      {"\u4E00", "\u4E00"},  // a CJK ideograph is not white space
      {"a\u3000", "a"},
  };
  for (const auto& c : cases) EXPECT_EQ(_trim(c.input), c.trimmed) << c.input;
  // Stray bytes are kept, not stripped or crashed on.
  EXPECT_EQ(_trim(" \xFF "), "\xFF");
}

// The accepted shape is an optional sign, digits with an optional point on either side (but not a
// bare point), and an optional exponent with digits, all inside trimmed Unicode white space.
// Overflow gives a signed infinity and underflow gives zero or a subnormal. Only the exact
// spellings "Infinity", "-Infinity" and "NaN" are taken. Separators, percent signs, hex and
// lower-case words are refused.
TEST(NumberGrammar, AcceptsAndRejects) {
  const struct {
    const char* text;
    std::optional<double> value;
  } cases[] = {
      {"12.5", 12.5},
      {"  12.5  ", 12.5},
      {"\u30007", 7.0},
      {"\uFEFF3\u3000", 3.0},
      {"+4", 4.0},
      {"-4.5", -4.5},
      {".5", 0.5},
      {"5.", 5.0},
      {"1e3", 1000.0},
      {"1E-2", 0.01},
      {"2.5e+2", 250.0},
      {"007", 7.0},
      {"1e400", std::numeric_limits<double>::infinity()},
      {"-1e400", -std::numeric_limits<double>::infinity()},
      {"1e-400", 0.0},
      {"1e-310", 1e-310},
      {"0.000e999", 0.0},
      {"1.8e308", std::numeric_limits<double>::infinity()},
      {"Infinity", std::numeric_limits<double>::infinity()},
      {"-Infinity", -std::numeric_limits<double>::infinity()},
      {"1,234", std::nullopt},
      {"5%", std::nullopt},
      {"0x10", std::nullopt},
      {"", std::nullopt},
      {".", std::nullopt},
      {"+", std::nullopt},
      {"e5", std::nullopt},
      {"1e", std::nullopt},
      {"1 2", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"--1", std::nullopt},
      {"1.2.3", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(_parseNumberText(c.text), c.value) << "[" << c.text << "]";
  }
  // NaN is checked apart from the table because EXPECT_EQ on an optional holding NaN would always
  // fail.
  const auto nan = _parseNumberText("NaN");
  ASSERT_TRUE(nan.has_value());
  EXPECT_TRUE(std::isnan(*nan));
}

// A value's text form is trimmed, and an empty result gives the fallback, which defaults to empty.
// Null goes to the fallback even though its text form is "null", while false keeps its text.
TEST(StringValue, TextFormTrimmedWithFallback) {
  EXPECT_EQ(_stringValue(Json(600519)), "600519");
  EXPECT_EQ(_stringValue(Json(1.0)), "1.0");
  EXPECT_EQ(_stringValue(Json("  abc  ")), "abc");
  EXPECT_EQ(_stringValue(Json("   "), "-"), "-");
  EXPECT_EQ(_stringValue(Json(nullptr)), "");
  EXPECT_EQ(_stringValue(Json(nullptr), "-"), "-");
  EXPECT_EQ(_stringValue(Json(false)), "false");
  // The fallback itself is returned as given, not trimmed.
  EXPECT_EQ(_stringValue(Json(""), " x "), " x ");
}

// Numbers pass through, and strings are read with `_parseNumberText`. Booleans, null, containers
// and refused texts all come out as 0.0 rather than failing.
TEST(NumberValue, NumbersTextsAndEverythingElse) {
  EXPECT_EQ(_numberValue(Json(" 12.5 ")), 12.5);
  EXPECT_EQ(_numberValue(Json(3)), 3.0);
  EXPECT_EQ(_numberValue(Json(2.25)), 2.25);
  EXPECT_EQ(_numberValue(Json("1e3")), 1000.0);
  EXPECT_EQ(_numberValue(Json(true)), 0.0);
  EXPECT_EQ(_numberValue(Json(nullptr)), 0.0);
  EXPECT_EQ(_numberValue(Json("1,234")), 0.0);
  EXPECT_EQ(_numberValue(Json("5%")), 0.0);
  EXPECT_EQ(_numberValue(Json::array({1})), 0.0);
  EXPECT_EQ(_numberValue(Json::object()), 0.0);
}

// `_mapValue` returns the object itself or an empty object, and `_field` gives null for a missing
// key or a non-object.
TEST(MapFieldAndLists, NeverFailOnWrongShapes) {
  const Json array = Json::array({1, 2});
  EXPECT_TRUE(_mapValue(array).is_object());
  EXPECT_TRUE(_mapValue(array).empty());
  EXPECT_TRUE(_mapValue(Json(nullptr)).empty());
  EXPECT_TRUE(_mapValue(Json("x")).empty());
  const Json object = Json::parse(R"({"a":1})");
  // Equal addresses show that an object is returned by reference, not copied.
  EXPECT_EQ(&_mapValue(object), &object);

  EXPECT_TRUE(_field(object, "missing").is_null());
  EXPECT_EQ(_field(object, "a"), 1);
  EXPECT_TRUE(_field(array, "a").is_null());
  // The object still lacks the key after the lookup.
  EXPECT_FALSE(object.contains("missing"));  // lookups never insert

  EXPECT_EQ(_listValue(array).size(), 2u);
  EXPECT_TRUE(_listValue(object).empty());
  EXPECT_TRUE(_listValue(Json(nullptr)).empty());

  // Elements are neither trimmed nor dropped; null reads as the text null.
  EXPECT_EQ(_textList(Json::parse(R"([" a ", null, 1, 2.0, "", true])")),
            (std::vector<std::string>{" a ", "null", "1", "2.0", "", "true"}));
  // A string is not split into parts, so anything that is not an array yields an empty list.
  EXPECT_TRUE(_textList(Json("a,b")).empty());
}

// This reader is more forgiving than `_parseNumberText`: commas anywhere are dropped (",,5," gives
// 5) and a refused text gives 0.0. A trailing non-numeric character such as a unit is not
// stripped, so "12元" gives 0.0.
TEST(ParseInputNumber, TypedNumbers) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"1,234.5", 1234.5}, {" 1,000 ", 1000.0}, {"\u300012", 12.0}, {"abc", 0.0},
      {"", 0.0},           {"12元", 0.0},       {",,5,", 5.0},     {"-0.5", -0.5},
  };
  for (const auto& c : cases) EXPECT_EQ(_parseInputNumber(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace zorvane::store
