#pragma once

// Recommendation effectiveness: computed from the shadow Top10 history, or taken from the
// pipeline's summary report when there is no usable history.

#include "effectiveness/effectiveness_evidence.h"
#include "effectiveness/equity_point.h"
#include "effectiveness/layer_stats.h"
#include "effectiveness/period_stats.h"
#include "effectiveness/ranking_skill.h"
#include "effectiveness/shadow_history_record.h"
#include "effectiveness/shadow_history_summary.h"
#include "store/app_config.h"
#include "store/json_values.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvane::effectiveness {

struct EffectivenessStats {
  // "影子Top10" (history) or "影子总体" (summary report).
  std::string label = "影子Top10";
  std::string generatedAt = "-";
  std::int64_t sampleCount = 0;
  std::int64_t closedSampleCount = 0;
  PeriodStats t1;
  PeriodStats t3;
  PeriodStats t5;
  PeriodStats t10;
  std::string bestRule = "-";
  double bestWinRate = 0;
  double bestAvgReturn = 0;
  std::vector<EquityPoint> equityCurve;
  std::vector<LayerStats> layers;
  // Newest first, at most 500.
  std::vector<ShadowHistoryRecord> recentRecords;
  // How sure the figures above are.
  EffectivenessEvidence evidence;
  // Whether the order of the picks tells something and the edge survives the trading cost;
  // none for the summary report (and before anything is loaded).
  std::optional<RankingSkill> skill;

  // The statistics shown before anything is loaded.
  static EffectivenessStats empty();
  // From the pipeline's summary report (recommendation_effectiveness.json).
  static EffectivenessStats fromJson(const store::Json& report);
  // From selected history rows (ranks 1 to 20, one per day and rank), in selection order; the
  // net figures pay the round-trip cost `roundTripCostPct` (percent).
  static EffectivenessStats fromShadowTop10Rows(
      std::string generatedAt, const std::vector<store::Json>& rows,
      double roundTripCostPct = store::AppConfig::defaultRoundTripCostPct);
  // The same from rows already turned into records (each record's rank is the row's rounded
  // rank); the history load uses this form.
  static EffectivenessStats fromShadowTop10Records(
      std::string generatedAt, const std::vector<ShadowHistoryRecord>& rows,
      double roundTripCostPct = store::AppConfig::defaultRoundTripCostPct);

  // The recent records of one stock (exact code match) summarised.
  ShadowHistorySummary historyForCode(std::string_view code) const;

  // "影子Top10 样本 37 / T+1闭合 30", or "影子Top10 样本 -".
  std::string sampleText() const;
  // "T+10 胜率 60.00% · 均值 +1.23%", "T+10 -", or the report's best exit rule.
  std::string bestExitText() const;

  bool operator==(const EffectivenessStats&) const = default;
};

}  // namespace zorvane::effectiveness
