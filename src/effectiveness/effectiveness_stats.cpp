/*
 * Builds EffectivenessStats in one of two ways. From the pipeline's JSON report it keeps the
 * overall calibration figures and the best exit rule, with evidence made only of period intervals.
 * From shadow history records it computes per-horizon statistics over the Top10 ranks, then the
 * evidence, equity curve, layers, recent records and ranking skill, all numbered by one shared
 * RecordKeys. On a long history the ranking skill runs on a second thread while the rest is
 * computed.
 */
#include "effectiveness/effectiveness_stats.h"

#include "effectiveness/equity_series.h"
#include "effectiveness/history_statistics.h"
#include "effectiveness/rank_window.h"
#include "store/text_formats.h"

#include <future>
#include <thread>
#include <utility>

namespace zorvane::effectiveness {

namespace {

// Below this many rows a second thread costs more than it saves.
constexpr std::size_t _concurrentSkillRows = 4096;

}  // namespace

EffectivenessStats EffectivenessStats::empty() { return EffectivenessStats{}; }

EffectivenessStats EffectivenessStats::fromJson(const store::Json& report) {
  using store::_field;
  using store::_mapValue;
  using store::_numberValue;
  const auto& overall = _mapValue(_field(_mapValue(_field(report, "calibration")), "overall"));
  const auto& exitBacktest = _mapValue(_field(report, "exit_backtest"));

  EffectivenessStats stats;
  stats.label = "影子总体";
  stats.generatedAt = store::_stringValue(_field(report, "generated_at"), "-");
  // The report's counts are numbers; they are rounded half away from zero to whole counts.
  stats.sampleCount = _roundHalfAway(_numberValue(_field(overall, "sample_count")));
  stats.closedSampleCount = _roundHalfAway(_numberValue(_field(overall, "closed_sample_count")));
  stats.t1 = PeriodStats::fromJson("T+1", _mapValue(_field(overall, "1d")));
  stats.t3 = PeriodStats::fromJson("T+3", _mapValue(_field(overall, "3d")));
  stats.t5 = PeriodStats::fromJson("T+5", _mapValue(_field(overall, "5d")));
  stats.t10 = PeriodStats::fromJson("T+10", _mapValue(_field(overall, "10d")));
  stats.bestRule = store::_stringValue(_field(exitBacktest, "best_rule"), "-");
  // The win rate and mean are read from the rule entry named by best_rule, so a missing best_rule
  // looks up a rule named "-".
  const auto& rule = _mapValue(_field(_mapValue(_field(exitBacktest, "rules")), stats.bestRule));
  stats.bestWinRate = _numberValue(_field(rule, "win_rate"));
  stats.bestAvgReturn = _numberValue(_field(rule, "avg_return_pct"));
  stats.evidence = EffectivenessEvidence::fromSummary(stats.t1, stats.t3, stats.t5, stats.t10);
  return stats;
}

EffectivenessStats EffectivenessStats::fromShadowTop10Rows(std::string generatedAt,
                                                           const std::vector<store::Json>& rows,
                                                           double roundTripCostPct) {
  std::vector<ShadowHistoryRecord> records;
  records.reserve(rows.size());
  for (const auto& row : rows) records.push_back(ShadowHistoryRecord::fromJson(row));
  return fromShadowTop10Records(std::move(generatedAt), records, roundTripCostPct);
}

EffectivenessStats EffectivenessStats::fromShadowTop10Records(
    std::string generatedAt, const std::vector<ShadowHistoryRecord>& rows,
    double roundTripCostPct) {
  std::vector<double> t1;
  std::vector<double> t3;
  std::vector<double> t5;
  std::vector<double> t10;
  // `top10` counts every Top10 row, open or closed, while each horizon vector gets only the closed
  // returns.
  std::int64_t top10 = 0;
  for (const auto& row : rows) {
    if (!top10Ranks.contains(row.rank)) continue;
    ++top10;
    if (row.hasT1) t1.push_back(row.t1Return);
    if (row.hasT3) t3.push_back(row.t3Return);
    if (row.hasT5) t5.push_back(row.t5Return);
    if (row.hasT10) t10.push_back(row.t10Return);
  }

  EffectivenessStats stats;
  stats.label = "影子Top10";
  stats.generatedAt = std::move(generatedAt);
  stats.sampleCount = top10;
  stats.t1 = PeriodStats::fromReturns("T+1", t1);
  stats.t3 = PeriodStats::fromReturns("T+3", t3);
  stats.t5 = PeriodStats::fromReturns("T+5", t5);
  stats.t10 = PeriodStats::fromReturns("T+10", t10);
  // The closed count is the number of closed T+1 samples.
  stats.closedSampleCount = stats.t1.count;
  // With the rule fixed to T+10, bestExitText reports t10 whenever it has a sample.
  stats.bestRule = "T+10";
  stats.bestWinRate = stats.t10.winRate;
  stats.bestAvgReturn = stats.t10.avgReturn;
  // Every figure below groups its samples by date and by stock: number those once. A long
  // history computes the skill figures on a second thread meanwhile.
  const RecordKeys keys = RecordKeys::of(rows);
  std::future<RankingSkill> skill;
  // hardware_concurrency may report 0 when unknown; the test then fails and the skill is computed
  // inline.
  if (rows.size() >= _concurrentSkillRows && std::thread::hardware_concurrency() >= 2) {
    skill = std::async(std::launch::async, [&rows, &keys, roundTripCostPct] {
      return RankingSkill::fromRecords(rows, roundTripCostPct, &keys);
    });
  }
  stats.evidence = EffectivenessEvidence::fromRecords(rows, &keys);
  // The curve is drawn from the same Top10 days the evidence keeps.
  stats.equityCurve = _equitySeriesFromDays(stats.evidence.curveDays);
  stats.layers = _layerStatsFromRecords(rows);
  stats.recentRecords = _recentRecordsFromRecords(rows, &keys);
  // An unlaunched future is not valid, so the skill is then computed here on the calling thread.
  stats.skill = skill.valid() ? skill.get() : RankingSkill::fromRecords(rows, roundTripCostPct, &keys);
  return stats;
}

// Only recentRecords, the newest 500 records, are searched.
ShadowHistorySummary EffectivenessStats::historyForCode(std::string_view code) const {
  std::vector<ShadowHistoryRecord> records;
  for (const auto& record : recentRecords) {
    if (record.code == code) records.push_back(record);
  }
  return ShadowHistorySummary::fromRecords(std::move(records));
}

std::string EffectivenessStats::sampleText() const {
  if (sampleCount < 1) return label + " 样本 -";
  return label + " 样本 " + std::to_string(sampleCount) + " / T+1闭合 " +
         std::to_string(closedSampleCount);
}

// For the summary report, bestWinRate is already a percent number, so it is printed with a plain
// "%", as in "3d 胜率 55% · 均值 +0.80%".
std::string EffectivenessStats::bestExitText() const {
  if (t10.count >= 1) {
    return "T+10 胜率 " + t10.winText() + " · 均值 " + store::formatSignedPercent(t10.avgReturn);
  }
  if (bestRule == "-") return "T+10 -";
  return bestRule + " 胜率 " + store::formatNumber(bestWinRate) + "% · 均值 " +
         store::formatSignedPercent(bestAvgReturn);
}

}  // namespace zorvane::effectiveness
