/*
 * Reads the members of one history row that the statistics use, in one form for two ways of
 * reaching a row: a simdjson DOM element, or a pointer into a decoded document. Each way is
 * wrapped by an Access type that supplies type tests, member and item iteration, and a scalar
 * view. The constructor walks the row once and keeps only the members it reads, as optional
 * values. The accessors and `fill` then turn those into numbers and texts through the store's
 * lenient scalar rules. A container found where a scalar is expected is encoded into a caller-held
 * string that the scalar views, so that string must outlive the scalar.
 */
#include "effectiveness/history_row_fields.h"

#include "effectiveness/history_statistics.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace zorvane::effectiveness {

namespace {

namespace dom = simdjson::dom;

// Rebuilds a DOM element as a decoded document, recursively, so that a container can get its text
// form from the store's encoder. Each assignment overwrites, so a repeated object key keeps its
// last value. A null element falls out of the switch to the null result.
store::Json _toJson(dom::element value) {
  switch (value.type()) {
    case dom::element_type::ARRAY: {
      store::Json array = store::Json::array();
      for (dom::element item : dom::array(value)) array.push_back(_toJson(item));
      return array;
    }
    case dom::element_type::OBJECT: {
      store::Json object = store::Json::object();
      for (dom::key_value_pair field : dom::object(value)) {
        object[std::string(field.key)] = _toJson(field.value);
      }
      return object;
    }
    case dom::element_type::INT64:
      return std::int64_t(value);
    case dom::element_type::UINT64:
      return std::uint64_t(value);
    case dom::element_type::DOUBLE:
      return double(value);
    case dom::element_type::STRING:
      return std::string(std::string_view(value));
    case dom::element_type::BOOL:
      return bool(value);
    case dom::element_type::NULL_VALUE:
      break;
  }
  return nullptr;
}

// An absent member is an empty optional, which differs from a JSON null: a null is present and
// holds a value.
template <typename Access>
using JsonMember = std::optional<typename Access::Value>;

// Whether `key` is `name`. For a literal the length is known, so the comparison is a few
// inlined loads rather than a library call per member of every line.
template <std::size_t N>
bool _named(std::string_view key, const char (&name)[N]) {
  return key.size() == N - 1 && std::memcmp(key.data(), name, N - 1) == 0;
}
// Keys that are not literals, such as a horizon passed in by a caller, are compared as plain
// views.
bool _named(std::string_view key, std::string_view name) { return key == name; }

// An absent member reads as a default scalar, which for DomRowAccess is also what a JSON null
// gives.
template <typename Access>
store::LenientScalar _scalarOf(const JsonMember<Access>& value, std::string& containerText) {
  if (!value) return store::LenientScalar{};
  return Access::scalar(*value, containerText);
}

template <typename Access>
void _stringInto(const JsonMember<Access>& value, std::string& out, std::string_view fallback = "") {
  // The container text is local because the scalar is used up before this returns.
  std::string containerText;
  store::_stringInto(_scalarOf<Access>(value, containerText), out, fallback);
}

template <typename Access>
double _numberOf(const JsonMember<Access>& value) {
  std::string containerText;
  return store::_numberOf(_scalarOf<Access>(value, containerText));
}

// The last member named `key` (a literal or a view; a repeated key keeps its last value);
// none for non-objects.
template <typename Access, typename Key>
JsonMember<Access> _field(const JsonMember<Access>& object, const Key& key) {
  JsonMember<Access> found;
  if (!object || !Access::isObject(*object)) return found;
  Access::forEachMember(*object, [&](std::string_view name, typename Access::Value value) {
    // There is no early exit: every member is visited, so a repeated key ends with its last value.
    if (_named(name, key)) found = value;
  });
  return found;
}

// Rewrites `out` in place and reuses its strings. Item k goes into out[k], a string is appended
// only when `out` is too short, and the tail is cut to the item count. For example, two items
// written into a three-string `out` leave two strings.
template <typename Access>
void _textListInto(const JsonMember<Access>& value, std::vector<std::string>& out) {
  if (!value || !Access::isArray(*value)) {
    out.clear();
    return;
  }
  // One buffer serves every item, because each scalar is consumed by _textFormInto before the next
  // item overwrites the buffer.
  std::string containerText;
  std::size_t count = 0;
  Access::forEachItem(*value, [&](typename Access::Value item) {
    if (count == out.size()) out.emplace_back();
    store::_textFormInto(Access::scalar(item, containerText), out[count++]);
  });
  out.resize(count);
}

}  // namespace

// Maps each DOM type to the matching scalar kind. Text views the element's string inside the
// parser's buffer, so the scalar is valid only while that document is.
store::LenientScalar DomRowAccess::scalar(Value value, std::string& containerText) {
  store::LenientScalar scalar;
  switch (value.type()) {
    case dom::element_type::STRING:
      scalar.kind = store::LenientScalar::Kind::Text;
      scalar.text = std::string_view(value);
      break;
    case dom::element_type::INT64:
      scalar.kind = store::LenientScalar::Kind::Integer;
      scalar.integer = std::int64_t(value);
      break;
    case dom::element_type::UINT64:
      scalar.kind = store::LenientScalar::Kind::Unsigned;
      scalar.unsignedInteger = std::uint64_t(value);
      break;
    case dom::element_type::DOUBLE:
      scalar.kind = store::LenientScalar::Kind::Real;
      scalar.real = double(value);
      break;
    case dom::element_type::BOOL:
      scalar.kind = store::LenientScalar::Kind::Boolean;
      scalar.boolean = bool(value);
      break;
    case dom::element_type::NULL_VALUE:
      break;
    case dom::element_type::ARRAY:
    case dom::element_type::OBJECT:
      // Rare: no history member the statistics read is meant to be a container.
      containerText = store::_textForm(_toJson(value));
      scalar.kind = store::LenientScalar::Kind::Container;
      scalar.text = containerText;
      break;
  }
  return scalar;
}

template <typename Access>
HistoryRowFields<Access>::HistoryRowFields(Value row) {
  if (!Access::isObject(row)) return;
  Access::forEachMember(row, [this](std::string_view key, Value value) {
    // Dispatch on the length first: most members of a row are not read at all.
    switch (key.size()) {
      case 4:
        if (_named(key, "rank"))
          rank_ = value;
        else if (_named(key, "code"))
          code_ = value;
        else if (_named(key, "name"))
          name_ = value;
        break;
      case 8:
        if (_named(key, "outcomes")) outcomes_ = value;
        break;
      case 10:
        if (_named(key, "trade_date"))
          tradeDate_ = value;
        else if (_named(key, "created_at"))
          createdAt_ = value;
        else if (_named(key, "scan_score"))
          scanScore_ = value;
        break;
      case 12:
        if (_named(key, "scan_reasons")) scanReasons_ = value;
        break;
      case 16:
        if (_named(key, "entry_buyability")) entryBuyability_ = value;
        break;
      case 17:
        if (_named(key, "shadow_rank_score")) shadowRankScore_ = value;
        break;
      default:
        break;
    }
  });
}

template <typename Access>
std::optional<std::int64_t> HistoryRowFields<Access>::rank() const {
  // A text that does not parse reads as 0 and so gives rank 0, not none. Only an infinity or NaN
  // gives none. For example, 2.5 gives 3 and -2.5 gives -3.
  const double value = _numberOf<Access>(rank_);
  if (!std::isfinite(value)) return std::nullopt;
  return _roundHalfAway(value);
}

template <typename Access>
void HistoryRowFields<Access>::tradeDateInto(std::string& out) const {
  _stringInto<Access>(tradeDate_, out);
}

template <typename Access>
void HistoryRowFields<Access>::createdAtInto(std::string& out) const {
  _stringInto<Access>(createdAt_, out);
}

template <typename Access>
std::optional<double> HistoryRowFields<Access>::outcomeReturn(std::string_view horizon) const {
  std::string containerText;
  // Each `_field` step gives none when its parent is absent or not an object. So a missing
  // "outcomes", a horizon that is not an object, or a missing "return_pct" all end as an empty
  // member, and so as none.
  return store::_optionalNumberOf(_scalarOf<Access>(
      _field<Access>(_field<Access>(outcomes_, horizon), "return_pct"), containerText));
}

template <typename Access>
void HistoryRowFields<Access>::buyableSummaryInto(std::string& out, std::string& scratch) const {
  // Only a flag that is JSON true counts; the text "true" or the number 1 does not. `scratch`
  // takes "first_buyable_at" and is empty when that member is absent or null.
  const auto buyable = [&](const Member& entry, std::string_view key) {
    const auto flag = _field<Access>(entry, "buyable");
    if (!flag || !Access::isTrue(*flag)) return false;
    _stringInto<Access>(_field<Access>(entry, "first_buyable_at"), scratch);
    out.assign(key);
    out += " 可买";
    if (!scratch.empty()) {
      out += ' ';
      out += scratch;
    }
    return true;
  };
  // The `||` chain stops at the first buyable entry, so "same_day" wins over "next_day" and "3d",
  // and `out` is written only once.
  if (buyable(_field<Access>(entryBuyability_, "same_day"), "same_day") ||
      buyable(_field<Access>(entryBuyability_, "next_day"), "next_day") ||
      buyable(_field<Access>(entryBuyability_, "3d"), "3d")) {
    return;
  }
  out.assign("未触发买点");
}

template <typename Access>
void HistoryRowFields<Access>::fill(ShadowHistoryRecord& record, std::string_view tradeDate,
                                    int rank, std::string& scratch) const {
  // "code" has no fallback, while "name" falls back to "-".
  _stringInto<Access>(code_, record.code);
  _stringInto<Access>(name_, record.name, "-");
  // The trade date and rank come from the caller, not from the row, so the record holds the key
  // the caller already read.
  record.tradeDate.assign(tradeDate);
  record.rank = rank;
  // "shadow_rank_score" is used whenever it is present and not JSON null, even if it does not read
  // as a number. Otherwise "scan_score" is used.
  const bool primaryScore = shadowRankScore_ && !Access::isNull(*shadowRankScore_);
  record.score = _numberOf<Access>(primaryScore ? shadowRankScore_ : scanScore_);
  // One pass over "outcomes" for all four horizons (a repeated key keeps its last value).
  Member horizon[4];
  if (outcomes_ && Access::isObject(*outcomes_)) {
    Access::forEachMember(*outcomes_, [&horizon](std::string_view key, Value value) {
      if (_named(key, "1d"))
        horizon[0] = value;
      else if (_named(key, "3d"))
        horizon[1] = value;
      else if (_named(key, "5d"))
        horizon[2] = value;
      else if (_named(key, "10d"))
        horizon[3] = value;
    });
  }
  // A horizon without a number stores 0.0 with its flag false, so readers must check the flag. For
  // example, a missing "10d" gives t10Return 0.0 and hasT10 false.
  const auto set = [&horizon](int index, double& value, bool& known) {
    std::string containerText;
    const auto result = store::_optionalNumberOf(
        _scalarOf<Access>(_field<Access>(horizon[index], "return_pct"), containerText));
    value = result.value_or(0.0);
    known = result.has_value();
  };
  set(0, record.t1Return, record.hasT1);
  set(1, record.t3Return, record.hasT3);
  set(2, record.t5Return, record.hasT5);
  set(3, record.t10Return, record.hasT10);
  _textListInto<Access>(scanReasons_, record.scanReasons);
  buyableSummaryInto(record.buyableSummary, scratch);
}

// The member definitions live only in this file. These two instantiations match the extern
// declarations in the header.
template class HistoryRowFields<DomRowAccess>;
template class HistoryRowFields<JsonRowAccess>;

}  // namespace zorvane::effectiveness
