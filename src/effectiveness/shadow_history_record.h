#pragma once

// One row of the shadow recommendation history, as the screens use it.

#include "store/json_values.h"

#include <string>
#include <vector>

namespace zorvane::effectiveness {

struct ShadowHistoryRecord {
  std::string code;
  std::string name = "-";
  std::string tradeDate;
  // The recommendation's rank that day (1 = best), rounded halves away from zero.
  int rank = 0;
  double score = 0;
  // Returns in percent per horizon; 0 with the flag false while the horizon is open.
  double t1Return = 0;
  bool hasT1 = false;
  double t3Return = 0;
  bool hasT3 = false;
  double t5Return = 0;
  bool hasT5 = false;
  double t10Return = 0;
  bool hasT10 = false;
  std::vector<std::string> scanReasons;
  // "same_day 可买 09:45", "next_day 可买", ... or "未触发买点".
  std::string buyableSummary = "未触发买点";

  // Built leniently from one history row object.
  static ShadowHistoryRecord fromJson(const store::Json& row);

  bool operator==(const ShadowHistoryRecord&) const = default;
};

}  // namespace zorvane::effectiveness
