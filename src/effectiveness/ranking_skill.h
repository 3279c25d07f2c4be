#pragma once

// Whether the order of the Top10 picks carries information and whether their edge survives the
// trading cost: net periods, rank coefficients, payoff and turnover of the Top10 rows.

#include "effectiveness/effectiveness_evidence.h"
#include "effectiveness/list_turnover.h"
#include "effectiveness/net_period.h"
#include "effectiveness/payoff.h"
#include "effectiveness/rank_ic.h"
#include "effectiveness/shadow_history_record.h"

#include <array>
#include <vector>

namespace zorvane::effectiveness {

struct RankingSkill {
  // The round-trip cost in percent taken from every return of the net periods.
  double costPct = 0;
  // T+1, T+3, T+5, T+10 each.
  std::array<NetPeriod, 4> netPeriods;
  std::array<RankIc, 4> rankIc;
  std::array<Payoff, 4> payoff;
  ListTurnover turnover;

  // From the selected history records (as the evidence takes them): their Top10 rows, in order.
  // `keys`, when given, numbers the dates and codes of `records` (it spares grouping them again).
  static RankingSkill fromRecords(const std::vector<ShadowHistoryRecord>& records, double costPct,
                                  const RecordKeys* keys = nullptr);

  bool operator==(const RankingSkill&) const = default;
};

}  // namespace zorvane::effectiveness
