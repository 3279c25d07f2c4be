#pragma once

// Statistics over shadow history rows (one JSON object per recommendation).

#include "effectiveness/layer_stats.h"
#include "effectiveness/rank_window.h"
#include "effectiveness/shadow_history_record.h"
#include "store/json_values.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvane::effectiveness {

struct RecordKeys;

// A rank layer: its label and its ranks.
struct RankLayer {
  const char* label;
  RankWindow ranks;
};

// "Top1-3", "Top4-10", "Top11-20", always these three in this order.
inline constexpr std::array<RankLayer, 3> _rankLayers{{
    {"Top1-3", top3Ranks},
    {"Top4-10", {4, 10}},
    {"Top11-20", {11, 20}},
}};

// The at most 500 recent records kept in the statistics.
inline constexpr std::size_t recentRecordLimit = 500;

// The return of a row for the horizon "1d", "3d", "5d" or "10d": "outcomes" -> horizon ->
// "return_pct"; a number as it is, anything else through its text form and the number grammar;
// none when that does not parse (an empty or missing value is none, not 0).
std::optional<double> _tryOutcomeReturn(const store::Json& row, std::string_view horizon);

// The known returns of the rows for one horizon, in row order.
std::vector<double> _outcomeReturns(const std::vector<store::Json>& rows, std::string_view horizon);

// "same_day", "next_day" or "3d" (the first whose "buyable" is JSON true) followed by
// " 可买 <first_buyable_at>" or " 可买"; "未触发买点" when none is buyable.
std::string _buyableSummary(const store::Json& row);

// Rounds halves away from zero; NaN gives 0 and values beyond the integer range are clamped.
std::int64_t _roundHalfAway(double value);

// A row's "rank" read as a number and rounded halves away from zero; none when not finite.
std::optional<std::int64_t> _rowRank(const store::Json& row);

// The three rank layers "Top1-3", "Top4-10", "Top11-20" with their T+3 and T+10 statistics.
std::vector<LayerStats> _layerStatsFromRows(const std::vector<store::Json>& rows);
std::vector<LayerStats> _layerStatsFromRecords(const std::vector<ShadowHistoryRecord>& rows);

// Records of ranks 1 to 20 with a code and a trade date, newest date first and better rank
// first within a date, at most 500.
std::vector<ShadowHistoryRecord> _recentRecordsFromRows(const std::vector<store::Json>& rows);
// `keys`, when given, numbers the dates of `rows` (in their order).
std::vector<ShadowHistoryRecord> _recentRecordsFromRecords(
    const std::vector<ShadowHistoryRecord>& rows, const RecordKeys* keys = nullptr);

// Orders two UTF-8 texts by their UTF-16 code units: negative, 0 or positive.
int _compareCodeUnits(std::string_view a, std::string_view b);

}  // namespace zorvane::effectiveness
