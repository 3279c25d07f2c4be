/*
 * Builds the confidence evidence behind the effectiveness figures from history records. Records
 * are filtered into the Top10, the rank layers and the four entry groups, and each selection's
 * known returns for a horizon become samples. Each sample carries the date and code numbers of a
 * shared RecordKeys, which numbers one vector by position. A sample finds its numbers through the
 * pointer difference to that vector's data, so every row pointer must point into the vector the
 * keys were made of. The samples then feed the interval, period, curve and decay builders, while
 * fromSummary fills only the four period intervals.
 */
#include "effectiveness/effectiveness_evidence.h"

#include "effectiveness/equity_series.h"
#include "effectiveness/history_statistics.h"
#include "effectiveness/rank_window.h"

#include <algorithm>
#include <string_view>

namespace zorvane::effectiveness {

namespace {

// Index i of `periods` holds the interval of horizon _horizonDays[i], so this order fixes the T+1,
// T+3, T+5, T+10 slots.
constexpr std::array<int, 4> _horizonDays{1, 3, 5, 10};

std::vector<double> _values(const std::vector<ReturnSample>& samples) {
  std::vector<double> values;
  values.reserve(samples.size());
  for (const auto& sample : samples) values.push_back(sample.value);
  return values;
}

}  // namespace

// The default branch also serves any horizon other than 1, 3 or 5; a horizon of 7 reads the T+10
// return.
std::optional<double> _horizonReturn(const ShadowHistoryRecord& record, int horizonDays) {
  switch (horizonDays) {
    case 1:
      return record.hasT1 ? std::optional(record.t1Return) : std::nullopt;
    case 3:
      return record.hasT3 ? std::optional(record.t3Return) : std::nullopt;
    case 5:
      return record.hasT5 ? std::optional(record.t5Return) : std::nullopt;
    default:
      return record.hasT10 ? std::optional(record.t10Return) : std::nullopt;
  }
}

// The keys are tried in order and the first prefix match wins; a summary matching none, the empty
// one included, lands in index 3, the "未触发买点" group.
std::size_t _entryGroupIndex(const ShadowHistoryRecord& record) {
  // The summary starts with the first buyable key, followed by " 可买".
  constexpr std::array<std::string_view, 3> keys{"same_day 可买", "next_day 可买", "3d 可买"};
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (std::string_view(record.buyableSummary).starts_with(keys[i])) return i;
  }
  return 3;
}

std::vector<ReturnSample> _horizonSamples(const std::vector<const ShadowHistoryRecord*>& records,
                                          int horizonDays, const RecordKeys* keys) {
  std::vector<ReturnSample> samples;
  samples.reserve(records.size());
  for (const auto* record : records) {
    if (const auto value = _horizonReturn(*record, horizonDays)) {
      ReturnSample sample{*value, record->tradeDate, record->code};
      if (keys) {
        // The offset of the record from keys->records is its position in the vector the keys were
        // built from, which is why the records must lie in that vector.
        const auto at = static_cast<std::size_t>(record - keys->records);
        sample.dateKey = keys->date[at];
        sample.codeKey = keys->code[at];
      }
      samples.push_back(sample);
    }
  }
  return samples;
}

// Only the data pointer of `records` is kept, so the vector must stay alive and unresized while
// these keys are used to number samples.
RecordKeys RecordKeys::of(const std::vector<ShadowHistoryRecord>& records) {
  RecordKeys keys;
  keys.records = records.data();
  std::vector<std::string_view> texts;
  texts.reserve(records.size());
  for (const auto& record : records) texts.push_back(record.tradeDate);
  keys.date = _denseKeys(texts, true).first;
  texts.clear();
  for (const auto& record : records) texts.push_back(record.code);
  keys.code = _denseKeys(texts, false).first;
  return keys;
}

// The result leaves `records` null, so it gives numbers by position in `rows` but cannot itself be
// passed as `keys` to _horizonSamples.
RecordKeys RecordKeys::ofRows(const std::vector<const ShadowHistoryRecord*>& rows,
                              const RecordKeys* keys) {
  RecordKeys numbers;
  numbers.date.reserve(rows.size());
  numbers.code.reserve(rows.size());
  if (keys) {
    for (const auto* row : rows) {
      const auto at = static_cast<std::size_t>(row - keys->records);
      numbers.date.push_back(keys->date[at]);
      numbers.code.push_back(keys->code[at]);
    }
    return numbers;
  }
  std::vector<std::string_view> texts;
  texts.reserve(rows.size());
  for (const auto* row : rows) texts.push_back(row->tradeDate);
  numbers.date = _denseKeys(texts, true).first;
  texts.clear();
  for (const auto* row : rows) texts.push_back(row->code);
  numbers.code = _denseKeys(texts, false).first;
  return numbers;
}

EffectivenessEvidence EffectivenessEvidence::fromRecords(
    const std::vector<ShadowHistoryRecord>& records, const RecordKeys* givenKeys) {
  std::vector<const ShadowHistoryRecord*> top10;
  for (const auto& record : records) {
    // Pointers into `records` itself are kept, so pointer differences against the keys' `records`
    // give each row's position.
    if (top10Ranks.contains(record.rank)) top10.push_back(&record);
  }

  // Every figure below groups its samples by date and by stock: number those once.
  RecordKeys ownKeys;
  // Keys given by the caller must have been made of this same `records` vector; otherwise they are
  // numbered here once and shared by every figure below.
  if (givenKeys == nullptr) ownKeys = RecordKeys::of(records);
  const RecordKeys& keys = givenKeys ? *givenKeys : ownKeys;
  const auto samples = [&keys](const std::vector<const ShadowHistoryRecord*>& rows,
                               int horizonDays) {
    return _horizonSamples(rows, horizonDays, &keys);
  };

  EffectivenessEvidence evidence;
  for (std::size_t i = 0; i < _horizonDays.size(); ++i) {
    evidence.periods[i] =
        ReturnInterval::fromSamples(samples(top10, _horizonDays[i]), _horizonDays[i]);
  }

  // Each layer scans all records rather than the Top10 subset, since a layer can hold ranks beyond
  // 10; each layer keeps its T+3 and T+10 intervals.
  for (const auto& layer : _rankLayers) {
    std::vector<const ShadowHistoryRecord*> rows;
    for (const auto& record : records) {
      if (layer.ranks.contains(record.rank)) rows.push_back(&record);
    }
    evidence.layers.push_back(LayerEvidence{layer.label,
                                            ReturnInterval::fromSamples(samples(rows, 3), 3),
                                            ReturnInterval::fromSamples(samples(rows, 10), 10)});
  }

  // All four groups are always pushed, even empty ones, so entryGroups has one entry per label in
  // label order. Its `rows` counts every Top10 row of the group, closed or not.
  std::array<std::vector<const ShadowHistoryRecord*>, 4> groups;
  for (const auto* record : top10) groups[_entryGroupIndex(*record)].push_back(record);
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const auto t3 = samples(groups[i], 3);
    const auto t10 = samples(groups[i], 10);
    evidence.entryGroups.push_back(
        EntryGroup{entryGroupLabels[i], static_cast<std::int64_t>(groups[i].size()),
                   PeriodStats::fromReturns("T+3", _values(t3)),
                   PeriodStats::fromReturns("T+10", _values(t10)),
                   ReturnInterval::fromSamples(t3, 3), ReturnInterval::fromSamples(t10, 10)});
  }

  // The curve is built from the full record list, with the Top10 filter applied inside.
  evidence.curveDays = _curveDaysFromRecords(records, true);
  evidence.curveRisk = CurveRisk::fromDays(evidence.curveDays);

  // Undated samples are dropped because the decay compares trade-date windows.
  std::vector<ReturnSample> dated;
  for (const auto& sample : samples(top10, 10)) {
    if (!sample.date.empty()) dated.push_back(sample);
  }
  evidence.decay = EdgeDecay::fromSamples(dated);
  return evidence;
}

// Layers, entry groups and curve days stay empty, curveRisk stays none, and decay keeps its
// default "insufficient" state.
EffectivenessEvidence EffectivenessEvidence::fromSummary(const PeriodStats& t1,
                                                         const PeriodStats& t3,
                                                         const PeriodStats& t5,
                                                         const PeriodStats& t10) {
  EffectivenessEvidence evidence;
  evidence.periods = {ReturnInterval::fromSummary(t1), ReturnInterval::fromSummary(t3),
                      ReturnInterval::fromSummary(t5), ReturnInterval::fromSummary(t10)};
  return evidence;
}

// The binary search relies on curveDays being sorted by _compareCodeUnits, as
// _curveDaysFromRecords sorts them. lower_bound finds the first day not below `date`, and the
// equality test rejects a near miss; the pointer is into curveDays.
const CurveDay* EffectivenessEvidence::curveDay(std::string_view date) const {
  const auto it = std::lower_bound(curveDays.begin(), curveDays.end(), date,
                                   [](const CurveDay& day, std::string_view value) {
                                     return _compareCodeUnits(day.date, value) < 0;
                                   });
  return it != curveDays.end() && it->date == date ? &*it : nullptr;
}

}  // namespace zorvane::effectiveness
