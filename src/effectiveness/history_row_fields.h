#pragma once

// The members of one decoded history line that the selection and the statistics read, read
// leniently straight from the decoder's buffer.

#include "effectiveness/shadow_history_record.h"

#include <simdjson.h>

#include <optional>
#include <string>
#include <string_view>

namespace zorvane::effectiveness {

class HistoryRowFields {
 public:
  // Finds the members in one pass; a repeated key keeps its last value, a non-object row has
  // none.
  explicit HistoryRowFields(simdjson::dom::element row);

  // "rank" as a number (0 when it does not read as one).
  double rank() const;
  // "trade_date" and "created_at" as texts (absent or null give "").
  void tradeDateInto(std::string& out) const;
  void createdAtInto(std::string& out) const;

  // Fills `record` in place, reusing the storage of the row it replaces.
  void fill(ShadowHistoryRecord& record, std::string_view tradeDate, int rank,
            std::string& scratch) const;

 private:
  using Member = std::optional<simdjson::dom::element>;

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

}  // namespace zorvane::effectiveness
