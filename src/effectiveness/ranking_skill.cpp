/*
 * Keeps the Top10 rows of the records as pointers into them. For each of the four horizons it
 * derives the payoff and rank coefficient from the gross returns, and the net period from the same
 * returns less the cost. The turnover is taken once over the same rows.
 */
#include "effectiveness/ranking_skill.h"

#include "effectiveness/effectiveness_evidence.h"
#include "effectiveness/rank_window.h"

#include <utility>

namespace zorvane::effectiveness {

namespace {

struct SkillHorizon {
  const char* title;
  int days;
};

// Slot i of each result array is filled from the horizon at index i here.
constexpr std::array<SkillHorizon, 4> _skillHorizons{
    {{"T+1", 1}, {"T+3", 3}, {"T+5", 5}, {"T+10", 10}}};

}  // namespace

RankingSkill RankingSkill::fromRecords(const std::vector<ShadowHistoryRecord>& records,
                                       double costPct, const RecordKeys* keys) {
  std::vector<const ShadowHistoryRecord*> top10;
  for (const auto& record : records) {
    if (top10Ranks.contains(record.rank)) top10.push_back(&record);
  }

  RankingSkill skill;
  skill.costPct = costPct;
  for (std::size_t i = 0; i < _skillHorizons.size(); ++i) {
    const auto& [title, days] = _skillHorizons[i];
    // The same known returns, in the same order, as the period statistics and their interval.
    std::vector<ReturnSample> samples = _horizonSamples(top10, days, keys);
    std::vector<double> returns;
    returns.reserve(samples.size());
    for (const auto& sample : samples) returns.push_back(sample.value);
    skill.payoff[i] = Payoff::fromReturns(title, returns);
    skill.rankIc[i] = RankIc::fromRows(title, top10, days, keys);

    std::vector<double> net;
    net.reserve(returns.size());
    // Subtracting in place makes the interval below judge the net values: with costPct 0.3 a
    // return of 1.2 becomes 0.9. Payoff and RankIc were built before this, so they stay gross.
    for (auto& sample : samples) {
      sample.value -= costPct;
      net.push_back(sample.value);
    }
    skill.netPeriods[i] =
        NetPeriod{PeriodStats::fromReturns(title, net), ReturnInterval::fromSamples(samples, days)};
  }
  skill.turnover = ListTurnover::fromRows(top10, keys);
  return skill;
}

}  // namespace zorvane::effectiveness
