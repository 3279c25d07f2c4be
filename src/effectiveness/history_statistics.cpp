/*
 * Implements the history statistics: text ordering by UTF-16 code units, rounding, per-row readers
 * built on HistoryRowFields<JsonRowAccess>, rank-layer statistics and the choice of recent
 * records. Rows given as decoded documents are first turned into ShadowHistoryRecord values and
 * then passed to the record-based functions, so both inputs share one computation. Recent records
 * are ordered by date text, unless the caller passes RecordKeys whose date numbers give the same
 * order without comparing strings.
 */
#include "effectiveness/history_statistics.h"

#include "effectiveness/effectiveness_evidence.h"
#include "effectiveness/history_row_fields.h"

#include "store/lenient_scalar.h"
#include "store/utf8_char.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>

namespace zorvane::effectiveness {

namespace {

// A key that orders code points the way their UTF-16 forms order: the BMP below the
// surrogates, then the supplementary planes (high surrogates), then U+E000..U+FFFF.
std::uint32_t _utf16OrderKey(char32_t cp) {
  // For example, U+FF01 maps to 0x10FF01, and U+1F600 maps to 0xD800+0xF600=0x1CE00. So U+1F600
  // sorts first, just as its high surrogate 0xD83D comes before 0xFF01.
  if (cp < 0xD800) return cp;
  if (cp >= 0x10000) return 0xD800 + (cp - 0x10000);
  return cp + 0x100000;
}


// Orders records by later trade date first, then by lower rank. Records equal in both compare
// equal both ways.
bool _recordNewerFirst(const ShadowHistoryRecord& a, const ShadowHistoryRecord& b) {
  const int byDate = _compareCodeUnits(a.tradeDate, b.tradeDate);
  if (byDate != 0) return byDate > 0;
  return a.rank < b.rank;
}

}  // namespace

std::int64_t _roundHalfAway(double value) {
  if (std::isnan(value)) return 0;
  const double rounded = std::round(value);
  // The literal rounds to 2^63 as a double, so `>=` also catches exactly 2^63, which the cast
  // could not represent.
  if (rounded >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
  if (rounded <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(rounded);
}

// Equal bytes mean equal code units, so only the first differing code point is decoded. For
// example, "ab" against "abc" ends in the prefix case, and the shorter text comes first.
int _compareCodeUnits(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  std::size_t i = 0;
  while (i < common && a[i] == b[i]) ++i;
  if (i == common) {
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
  }
  // Back up to the first byte of the code point that differs.
  while (i > 0 && (static_cast<unsigned char>(a[i]) & 0xC0) == 0x80) --i;
  const auto ka = _utf16OrderKey(store::Utf8Char::at(a, i).codePoint);
  const auto kb = _utf16OrderKey(store::Utf8Char::at(b, i).codePoint);
  if (ka != kb) return ka < kb ? -1 : 1;
  // Same code point decoded from different bytes can only come from malformed text.
  return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]) ? -1 : 1;
}

std::optional<double> _tryOutcomeReturn(const store::Json& row, std::string_view horizon) {
  // Each call builds the fields afresh, so reading several horizons scans the row once per
  // horizon.
  return HistoryRowFields<JsonRowAccess>(&row).outcomeReturn(horizon);
}

std::vector<double> _outcomeReturns(const std::vector<store::Json>& rows,
                                    std::string_view horizon) {
  std::vector<double> returns;
  for (const auto& row : rows) {
    if (const auto value = _tryOutcomeReturn(row, horizon)) returns.push_back(*value);
  }
  return returns;
}

std::string _buyableSummary(const store::Json& row) {
  std::string summary;
  std::string scratch;
  HistoryRowFields<JsonRowAccess>(&row).buyableSummaryInto(summary, scratch);
  return summary;
}

std::optional<std::int64_t> _rowRank(const store::Json& row) {
  return HistoryRowFields<JsonRowAccess>(&row).rank();
}

std::vector<LayerStats> _layerStatsFromRows(const std::vector<store::Json>& rows) {
  std::vector<ShadowHistoryRecord> records;
  records.reserve(rows.size());
  // Every row is converted in full, even though only its rank and its T+3 and T+10 returns are
  // used here.
  for (const auto& row : rows) records.push_back(ShadowHistoryRecord::fromJson(row));
  return _layerStatsFromRecords(records);
}

std::vector<LayerStats> _layerStatsFromRecords(const std::vector<ShadowHistoryRecord>& rows) {
  std::vector<LayerStats> layers;
  layers.reserve(_rankLayers.size());
  // Each layer rescans all records. A layer that matches no returns still appears, with statistics
  // built from empty vectors.
  for (const auto& layer : _rankLayers) {
    std::vector<double> t3;
    std::vector<double> t10;
    for (const auto& row : rows) {
      if (!layer.ranks.contains(row.rank)) continue;
      if (row.hasT3) t3.push_back(row.t3Return);
      if (row.hasT10) t10.push_back(row.t10Return);
    }
    layers.push_back(LayerStats{layer.label, PeriodStats::fromReturns("T+3", t3),
                                PeriodStats::fromReturns("T+10", t10)});
  }
  return layers;
}

std::vector<ShadowHistoryRecord> _recentRecordsFromRows(const std::vector<store::Json>& rows) {
  std::vector<ShadowHistoryRecord> records;
  for (const auto& row : rows) {
    const auto rank = _rowRank(row);
    // Rows whose rank is not a finite number in 1 to 20 are dropped before conversion. The
    // record-based pass then filters again on rank, code and date.
    if (!rank || !top20Ranks.contains(*rank)) continue;
    records.push_back(ShadowHistoryRecord::fromJson(row));
  }
  return _recentRecordsFromRecords(records);
}

std::vector<ShadowHistoryRecord> _recentRecordsFromRecords(
    const std::vector<ShadowHistoryRecord>& rows, const RecordKeys* keys) {
  // Sort positions rather than records; ties (same date and rank) keep their order.
  std::vector<std::size_t> order;
  order.reserve(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto& row = rows[i];
    if (!top20Ranks.contains(row.rank) || row.code.empty() || row.tradeDate.empty()) continue;
    order.push_back(i);
  }
  // Breaking ties by position makes the order total, so partial_sort, which is not stable, still
  // keeps rows of the same date and rank in input order.
  const auto before = [&rows](std::size_t a, std::size_t b) {
    if (_recordNewerFirst(rows[a], rows[b])) return true;
    if (_recordNewerFirst(rows[b], rows[a])) return false;
    return a < b;
  };
  // Only the first `kept` positions get sorted. For example, 800 eligible rows sort just their
  // newest 500.
  const std::size_t kept = std::min(order.size(), recentRecordLimit);
  if (keys) {
    // The same order from the date numbers: a later date has a greater number.
    const auto byKeys = [&rows, keys](std::size_t a, std::size_t b) {
      if (keys->date[a] != keys->date[b]) return keys->date[a] > keys->date[b];
      if (rows[a].rank != rows[b].rank) return rows[a].rank < rows[b].rank;
      return a < b;
    };
    std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(kept),
                      order.end(), byKeys);
  } else {
    std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(kept),
                      order.end(), before);
  }
  std::vector<ShadowHistoryRecord> records;
  records.reserve(kept);
  // The chosen records are copied out, so the result is independent of `rows`.
  for (std::size_t k = 0; k < kept; ++k) records.push_back(rows[order[k]]);
  return records;
}

}  // namespace zorvane::effectiveness
