/*
 * Builds one ShadowHistoryRecord from a JSON history row, using the same field rules as rows
 * decoded straight from a history file.
 */
#include "effectiveness/shadow_history_record.h"

#include "effectiveness/history_row_fields.h"
#include "effectiveness/history_statistics.h"

#include <algorithm>
#include <limits>
#include <string>

namespace zorvane::effectiveness {

ShadowHistoryRecord ShadowHistoryRecord::fromJson(const store::Json& row) {
  // The same rules as a history file's rows read straight from the decoder.
  const HistoryRowFields<JsonRowAccess> fields(&row);
  std::string tradeDate;
  fields.tradeDateInto(tradeDate);
  // A row without a rank gets 0, and the 64-bit rank is clamped into int range, so 5000000000
  // becomes 2147483647.
  const auto rank = _rowRank(row).value_or(0);
  ShadowHistoryRecord record;
  std::string scratch;
  fields.fill(record, tradeDate,
              static_cast<int>(std::clamp<std::int64_t>(rank, std::numeric_limits<int>::min(),
                                                        std::numeric_limits<int>::max())),
              scratch);
  return record;
}

}  // namespace zorvane::effectiveness
