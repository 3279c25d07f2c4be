#pragma once

// One candidate of the day's shadow pool, from "top_rows" of market_scan_shadow.json.

#include "store/json_values.h"

#include <string>
#include <vector>

namespace zorvane::store {

// The rank of a row is not stored: it is the row's 1-based position in the pool.
struct ShadowRow {
  std::string code;
  std::string name = "-";
  double score = 0;
  // Current price; 0 when the report did not give it.
  double price = 0;
  // The day's change in percent (3.2 means +3.20%).
  double pctChange = 0;
  // The entry plan's reference buy point.
  double entryTarget = 0;
  // Above this price the stock is not to be bought.
  double noChaseAbove = 0;
  // Below this price the plan is void.
  double invalidBelow = 0;
  std::string evidenceLevel = "unknown";
  std::vector<std::string> flags;
  std::vector<std::string> scanReasons;

  // One row object, read leniently (never fails); a non-object reads as an empty object.
  static ShadowRow fromJson(const Json& object);

  bool operator==(const ShadowRow&) const = default;
};

// The rows of a "top_rows" value in file order, without rows whose code is empty. A value that
// is not an array gives no rows. Codes are not deduplicated.
std::vector<ShadowRow> _parseShadowRows(const Json& topRows);

}  // namespace zorvane::store
