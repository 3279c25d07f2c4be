#include "effectiveness/history_row_fields.h"

#include "store/json_values.h"
#include "store/lenient_scalar.h"

#include <cstdint>
#include <vector>

namespace zorvane::effectiveness {

namespace {

namespace dom = simdjson::dom;

using Member = std::optional<dom::element>;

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

// The member as the store's lenient readers see it; a container is encoded into
// `containerText` (rare: no history member the statistics read is meant to be one).
store::LenientScalar _scalarOf(const Member& value, std::string& containerText) {
  store::LenientScalar scalar;
  if (!value) return scalar;
  switch (value->type()) {
    case dom::element_type::STRING:
      scalar.kind = store::LenientScalar::Kind::Text;
      scalar.text = std::string_view(*value);
      break;
    case dom::element_type::INT64:
      scalar.kind = store::LenientScalar::Kind::Integer;
      scalar.integer = std::int64_t(*value);
      break;
    case dom::element_type::UINT64:
      scalar.kind = store::LenientScalar::Kind::Unsigned;
      scalar.unsignedInteger = std::uint64_t(*value);
      break;
    case dom::element_type::DOUBLE:
      scalar.kind = store::LenientScalar::Kind::Real;
      scalar.real = double(*value);
      break;
    case dom::element_type::BOOL:
      scalar.kind = store::LenientScalar::Kind::Boolean;
      scalar.boolean = bool(*value);
      break;
    case dom::element_type::NULL_VALUE:
      break;
    case dom::element_type::ARRAY:
    case dom::element_type::OBJECT:
      containerText = store::_textForm(_toJson(*value));
      scalar.kind = store::LenientScalar::Kind::Container;
      scalar.text = containerText;
      break;
  }
  return scalar;
}

void _stringInto(const Member& value, std::string& out, std::string_view fallback = "") {
  std::string containerText;
  store::_stringInto(_scalarOf(value, containerText), out, fallback);
}

double _numberOf(const Member& value) {
  std::string containerText;
  return store::_numberOf(_scalarOf(value, containerText));
}

// The last member named `key` (a repeated key keeps its last value); none for non-objects.
Member _field(const Member& object, std::string_view key) {
  Member found;
  if (!object || !object->is_object()) return found;
  for (dom::key_value_pair field : dom::object(*object)) {
    if (field.key == key) found = field.value;
  }
  return found;
}

void _buyableSummaryInto(const Member& buyability, std::string& out, std::string& scratch) {
  for (const char* key : {"same_day", "next_day", "3d"}) {
    const auto entry = _field(buyability, key);
    const auto buyable = _field(entry, "buyable");
    if (!buyable || !buyable->is_bool() || !bool(*buyable)) continue;
    _stringInto(_field(entry, "first_buyable_at"), scratch);
    out.assign(key);
    out += " 可买";
    if (!scratch.empty()) {
      out += ' ';
      out += scratch;
    }
    return;
  }
  out.assign("未触发买点");
}

void _textListInto(const Member& value, std::vector<std::string>& out) {
  if (!value || !value->is_array()) {
    out.clear();
    return;
  }
  std::string containerText;
  std::size_t count = 0;
  for (dom::element item : dom::array(*value)) {
    if (count == out.size()) out.emplace_back();
    store::_textFormInto(_scalarOf(item, containerText), out[count++]);
  }
  out.resize(count);
}

}  // namespace

HistoryRowFields::HistoryRowFields(dom::element row) {
  if (!row.is_object()) return;
  for (dom::key_value_pair field : dom::object(row)) {
    // Dispatch on the length first: most members of a row are not read at all.
    const std::string_view key = field.key;
    switch (key.size()) {
      case 4:
        if (key == "rank") rank_ = field.value;
        else if (key == "code") code_ = field.value;
        else if (key == "name") name_ = field.value;
        break;
      case 8:
        if (key == "outcomes") outcomes_ = field.value;
        break;
      case 10:
        if (key == "trade_date") tradeDate_ = field.value;
        else if (key == "created_at") createdAt_ = field.value;
        else if (key == "scan_score") scanScore_ = field.value;
        break;
      case 12:
        if (key == "scan_reasons") scanReasons_ = field.value;
        break;
      case 16:
        if (key == "entry_buyability") entryBuyability_ = field.value;
        break;
      case 17:
        if (key == "shadow_rank_score") shadowRankScore_ = field.value;
        break;
      default:
        break;
    }
  }
}

double HistoryRowFields::rank() const { return _numberOf(rank_); }

void HistoryRowFields::tradeDateInto(std::string& out) const { _stringInto(tradeDate_, out); }

void HistoryRowFields::createdAtInto(std::string& out) const { _stringInto(createdAt_, out); }

void HistoryRowFields::fill(ShadowHistoryRecord& record, std::string_view tradeDate, int rank,
                            std::string& scratch) const {
  _stringInto(code_, record.code);
  _stringInto(name_, record.name, "-");
  record.tradeDate.assign(tradeDate);
  record.rank = rank;
  const bool primaryScore = shadowRankScore_ && !shadowRankScore_->is_null();
  record.score = _numberOf(primaryScore ? shadowRankScore_ : scanScore_);
  // One pass over "outcomes" for all four horizons (a repeated key keeps its last value).
  Member horizon[4];
  if (outcomes_ && outcomes_->is_object()) {
    for (dom::key_value_pair field : dom::object(*outcomes_)) {
      const std::string_view key = field.key;
      if (key == "1d") horizon[0] = field.value;
      else if (key == "3d") horizon[1] = field.value;
      else if (key == "5d") horizon[2] = field.value;
      else if (key == "10d") horizon[3] = field.value;
    }
  }
  const auto set = [&horizon](int index, double& value, bool& known) {
    std::string containerText;
    const auto result =
        store::_optionalNumberOf(_scalarOf(_field(horizon[index], "return_pct"), containerText));
    value = result.value_or(0.0);
    known = result.has_value();
  };
  set(0, record.t1Return, record.hasT1);
  set(1, record.t3Return, record.hasT3);
  set(2, record.t5Return, record.hasT5);
  set(3, record.t10Return, record.hasT10);
  _textListInto(scanReasons_, record.scanReasons);
  _buyableSummaryInto(entryBuyability_, record.buyableSummary, scratch);
}

}  // namespace zorvane::effectiveness
