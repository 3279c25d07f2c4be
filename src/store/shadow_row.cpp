/*
 * Turns the shadow report's row objects into ShadowRow values, reading each field through the
 * lenient json_values helpers. The score and the entry target each fall back to a second key when
 * the first is absent or null. _parseShadowRows applies fromJson to every element and drops rows
 * left without a code.
 */
#include "store/shadow_row.h"

namespace zorvane::store {

namespace {

// The value of `key`, or of `fallbackKey` when `key` is absent or null.
const Json& _fieldOr(const Json& object, std::string_view key, std::string_view fallbackKey) {
  const Json& value = _field(object, key);
  return value.is_null() ? _field(object, fallbackKey) : value;
}

}  // namespace

ShadowRow ShadowRow::fromJson(const Json& value) {
  const Json& object = _mapValue(value);
  // Nested sections pass through _mapValue like the row itself, so a missing section makes each of
  // its fields take its default.
  const Json& plan = _mapValue(_field(object, "shadow_entry_plan"));
  const Json& evidence = _mapValue(_field(object, "evidence_quality"));
  const Json& guard = _mapValue(_field(object, "anomaly_guard"));
  return ShadowRow{
      .code = _stringValue(_field(object, "code")),
      .name = _stringValue(_field(object, "name"), "-"),
      .score = _numberValue(_fieldOr(object, "shadow_rank_score", "scan_score")),
      .price = _numberValue(_field(object, "price")),
      .pctChange = _numberValue(_field(object, "pct_chg")),
      .entryTarget = _numberValue(_fieldOr(plan, "entry_target", "entry_high")),
      .noChaseAbove = _numberValue(_field(plan, "no_chase_above")),
      .invalidBelow = _numberValue(_field(plan, "invalid_below")),
      .evidenceLevel = _stringValue(_field(evidence, "level"), "unknown"),
      .flags = _textList(_field(guard, "flags")),
      .scanReasons = _textList(_field(object, "scan_reasons")),
  };
}

std::vector<ShadowRow> _parseShadowRows(const Json& topRows) {
  std::vector<ShadowRow> rows;
  if (!topRows.is_array()) return rows;
  rows.reserve(topRows.size());
  for (const Json& element : topRows) {
    ShadowRow row = ShadowRow::fromJson(element);
    // Rows are dropped before ranks exist, so a rank counts only kept rows: for elements A, one
    // without a code, and B, B ends up at rank 2.
    if (!row.code.empty()) rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace zorvane::store
