#include "effectiveness/shadow_history_record.h"

#include "effectiveness/history_statistics.h"

#include <algorithm>
#include <limits>

namespace zorvane::effectiveness {

namespace {

void _setReturn(const store::Json& row, std::string_view horizon, double& value, bool& known) {
  const auto result = _tryOutcomeReturn(row, horizon);
  value = result.value_or(0.0);
  known = result.has_value();
}

const store::Json& _scoreValue(const store::Json& row) {
  const auto& primary = store::_field(row, "shadow_rank_score");
  return primary.is_null() ? store::_field(row, "scan_score") : primary;
}

}  // namespace

ShadowHistoryRecord ShadowHistoryRecord::fromJson(const store::Json& row) {
  ShadowHistoryRecord record;
  record.code = store::_stringValue(store::_field(row, "code"));
  record.name = store::_stringValue(store::_field(row, "name"), "-");
  record.tradeDate = store::_stringValue(store::_field(row, "trade_date"));
  const auto rank = _rowRank(row).value_or(0);
  record.rank = static_cast<int>(std::clamp<std::int64_t>(
      rank, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  record.score = store::_numberValue(_scoreValue(row));
  _setReturn(row, "1d", record.t1Return, record.hasT1);
  _setReturn(row, "3d", record.t3Return, record.hasT3);
  _setReturn(row, "5d", record.t5Return, record.hasT5);
  _setReturn(row, "10d", record.t10Return, record.hasT10);
  record.scanReasons = store::_textList(store::_field(row, "scan_reasons"));
  record.buyableSummary = _buyableSummary(row);
  return record;
}

}  // namespace zorvane::effectiveness
