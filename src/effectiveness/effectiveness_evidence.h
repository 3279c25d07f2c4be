#pragma once

// How sure each effectiveness figure is: intervals of the period and layer figures, the Top10
// split by whether the entry was buyable, the drawdown of the compounded curve and whether the
// recent weeks differ from before.

#include "effectiveness/curve_day.h"
#include "effectiveness/curve_risk.h"
#include "effectiveness/edge_decay.h"
#include "effectiveness/entry_group.h"
#include "effectiveness/layer_evidence.h"
#include "effectiveness/period_stats.h"
#include "effectiveness/return_interval.h"
#include "effectiveness/shadow_history_record.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace zorvane::effectiveness {

struct RecordKeys;

struct EffectivenessEvidence {
  // T+1, T+3, T+5, T+10, as the period statistics.
  std::array<ReturnInterval, 4> periods;
  // Top1-3, Top4-10, Top11-20; empty for the summary report.
  std::vector<LayerEvidence> layers;
  // 当日可买, 次日可买, 3日内可买, 未触发买点; empty for the summary report.
  std::vector<EntryGroup> entryGroups;
  // Every day of the Top10 T+10 curve (not cut to the drawn points), oldest first.
  std::vector<CurveDay> curveDays;
  std::optional<CurveRisk> curveRisk;
  EdgeDecay decay;

  // From the selected history records (ranks 1 to 20, one per day and rank), in selection order;
  // `keys`, when given, numbers their dates and codes (else they are numbered here).
  static EffectivenessEvidence fromRecords(const std::vector<ShadowHistoryRecord>& records,
                                           const RecordKeys* keys = nullptr);
  // From the pipeline's summary figures: the four periods' win intervals only.
  static EffectivenessEvidence fromSummary(const PeriodStats& t1, const PeriodStats& t3,
                                           const PeriodStats& t5, const PeriodStats& t10);

  // The curve day of a date, none when the date is not a day of the curve.
  const CurveDay* curveDay(std::string_view date) const;

  bool operator==(const EffectivenessEvidence&) const = default;
};

// The entry group labels in their fixed order.
inline constexpr std::array<const char*, 4> entryGroupLabels{"当日可买", "次日可买", "3日内可买",
                                                              "未触发买点"};

// A record's return for the horizon (1, 3, 5 or 10 days); none while it is open.
std::optional<double> _horizonReturn(const ShadowHistoryRecord& record, int horizonDays);

// The index in `entryGroupLabels` of a record's buyable summary.
std::size_t _entryGroupIndex(const ShadowHistoryRecord& record);

// Date and code numbers (see ReturnSample) for every record of one vector, by position.
struct RecordKeys {
  const ShadowHistoryRecord* records = nullptr;
  std::vector<std::uint32_t> date;
  std::vector<std::uint32_t> code;

  static RecordKeys of(const std::vector<ShadowHistoryRecord>& records);
  // The numbers of the records `rows` points to, by position in `rows` (no `records`): taken
  // from `keys` when given (the rows then point into its records), else numbered here.
  static RecordKeys ofRows(const std::vector<const ShadowHistoryRecord*>& rows,
                           const RecordKeys* keys);
};

// The samples of records with a known return for the horizon (1, 3, 5 or 10 days), in order;
// numbered by `keys` when given (the records must then lie in the vector `keys` was made of).
std::vector<ReturnSample> _horizonSamples(const std::vector<const ShadowHistoryRecord*>& records,
                                          int horizonDays, const RecordKeys* keys = nullptr);

}  // namespace zorvane::effectiveness
