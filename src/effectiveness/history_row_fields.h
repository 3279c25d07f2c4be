#pragma once

// The members of one history row that the selection and the statistics read, and the rules
// that turn them into a record. One implementation serves both ways a row arrives: straight
// from the decoder's buffer while a history file is read (`DomRowAccess`), and as a decoded
// document (`JsonRowAccess`).

#include "effectiveness/shadow_history_record.h"
#include "store/json_values.h"
#include "store/lenient_scalar.h"

#include <simdjson.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zorvane::effectiveness {

// How the row rules reach the values of a simdjson DOM row.
struct DomRowAccess {
  using Value = simdjson::dom::element;

  static bool isNull(Value value) { return value.is_null(); }
  static bool isObject(Value value) { return value.is_object(); }
  static bool isArray(Value value) { return value.is_array(); }
  static bool isTrue(Value value) { return value.is_bool() && bool(value); }
  template <typename Visit>
  static void forEachMember(Value object, Visit visit) {
    for (simdjson::dom::key_value_pair field : simdjson::dom::object(object))
      visit(field.key, field.value);
  }
  template <typename Visit>
  static void forEachItem(Value array, Visit visit) {
    for (simdjson::dom::element item : simdjson::dom::array(array)) visit(item);
  }
  // A container is encoded into `containerText`, which the result views.
  static store::LenientScalar scalar(Value value, std::string& containerText);
};

// How the row rules reach the values of a decoded document.
struct JsonRowAccess {
  using Value = const store::Json*;

  static bool isNull(Value value) { return value->is_null(); }
  static bool isObject(Value value) { return value->is_object(); }
  static bool isArray(Value value) { return value->is_array(); }
  static bool isTrue(Value value) { return value->is_boolean() && value->get<bool>(); }
  template <typename Visit>
  static void forEachMember(Value object, Visit visit) {
    for (const auto& [key, member] : object->items()) visit(std::string_view(key), &member);
  }
  template <typename Visit>
  static void forEachItem(Value array, Visit visit) {
    for (const auto& item : *array) visit(&item);
  }
  static store::LenientScalar scalar(Value value, std::string& containerText) {
    return store::_scalarOf(*value, containerText);
  }
};

template <typename Access>
class HistoryRowFields {
 public:
  using Value = typename Access::Value;
  using Member = std::optional<Value>;

  // Finds the members in one pass; a repeated key keeps its last value, a non-object row has
  // none.
  explicit HistoryRowFields(Value row);

  // "rank" as a number (0 when it does not read as one), rounded halves away from zero; none
  // when not finite.
  std::optional<std::int64_t> rank() const;
  // "trade_date" and "created_at" as texts (absent or null give "").
  void tradeDateInto(std::string& out) const;
  void createdAtInto(std::string& out) const;
  // "outcomes" -> `horizon` -> "return_pct" as a number; none when absent, null or not a number.
  std::optional<double> outcomeReturn(std::string_view horizon) const;
  // "same_day", "next_day" or "3d" (the first whose "buyable" is JSON true) followed by
  // " 可买 <first_buyable_at>" or " 可买"; "未触发买点" when none is buyable.
  void buyableSummaryInto(std::string& out, std::string& scratch) const;

  // Fills `record` in place, reusing the storage of the row it replaces.
  void fill(ShadowHistoryRecord& record, std::string_view tradeDate, int rank,
            std::string& scratch) const;

 private:
  Member rank_;
  Member tradeDate_;
  Member createdAt_;
  Member code_;
  Member name_;
  Member shadowRankScore_;
  Member scanScore_;
  Member outcomes_;
  Member scanReasons_;
  Member entryBuyability_;
};

extern template class HistoryRowFields<DomRowAccess>;
extern template class HistoryRowFields<JsonRowAccess>;

}  // namespace zorvane::effectiveness
