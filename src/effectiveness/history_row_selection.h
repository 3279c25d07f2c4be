#pragma once

// The history rows a load retains: one per trade date and rank.

#include "effectiveness/date_rank_slots.h"
#include "effectiveness/history_row_batch.h"
#include "effectiveness/history_statistics.h"
#include "effectiveness/rank_window.h"
#include "effectiveness/shadow_history_record.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zorvane::effectiveness {

// Rows keyed by trade date and rank (1 to 20) in the order their keys were first retained; a
// later row replaces the retained one unless its "created_at" is smaller. Per row only its
// record (what the statistics need) and its "created_at" are kept.
class HistoryRowSelection {
 public:
  static constexpr int maxRank = top20Ranks.last;

  // Takes over the rows of a later part of the file; the batch is left empty, holding storage
  // of the rows it replaced for its next use.
  void absorb(HistoryRowBatch& later) {
    for (std::size_t i = 0; i < later.size(); ++i) {
      HistoryRowBatch::Row& row = later[i];
      if (const auto slot = _claim(row.record.tradeDate, row.record.rank, row.createdAt)) {
        _noteChange(*slot, row.record);
        std::swap(records_[*slot], row.record);
        std::swap(createdAt_[*slot], row.createdAt);
      }
    }
    later.clear();
  }

  // Takes over what a selection of a later part of the file retained, as if its rows had been
  // absorbed one by one: per key, the retained row is the last of those with the greatest
  // "created_at", so the later part's choice competes only with this one's. `later` is left
  // empty.
  void absorb(HistoryRowSelection& later) {
    for (std::size_t i = 0; i < later.records_.size(); ++i) {
      ShadowHistoryRecord& record = later.records_[i];
      if (const auto slot = _claim(record.tradeDate, record.rank, later.createdAt_[i])) {
        _noteChange(*slot, record);
        std::swap(records_[*slot], record);
        std::swap(createdAt_[*slot], later.createdAt_[i]);
      }
    }
    later = HistoryRowSelection();
  }

  // `compute` of the records with the rows of `later` (at most one line's worth) merged in as
  // `absorb` would; the selection is unchanged afterwards.
  template <typename Compute>
  auto withMerged(HistoryRowBatch& later, Compute compute) {
    if (later.empty()) return compute(records_);
    HistoryRowBatch::Row& row = later[0];
    const auto found = _find(row.record.tradeDate, row.record.rank);
    if (!found) {
      records_.push_back(std::move(row.record));
      struct PopBack {
        std::vector<ShadowHistoryRecord>& records;
        ShadowHistoryRecord& back;
        ~PopBack() {
          back = std::move(records.back());
          records.pop_back();
        }
      } restore{records_, row.record};
      return compute(records_);
    }
    if (_compareCodeUnits(row.createdAt, createdAt_[*found]) < 0) return compute(records_);
    std::swap(records_[*found], row.record);
    struct SwapBack {
      ShadowHistoryRecord& a;
      ShadowHistoryRecord& b;
      ~SwapBack() { std::swap(a, b); }
    } restore{records_[*found], row.record};
    return compute(records_);
  }

  bool empty() const { return records_.empty(); }
  const std::vector<ShadowHistoryRecord>& records() const { return records_; }

  // Counts the absorbed rows that changed the records: a new key, or a replacement that differs
  // from the record it replaced in any field (numbers bit for bit). A later row equal to the
  // retained one (a line written again) leaves it as it was.
  std::uint64_t revision() const { return revision_; }

 private:
  std::optional<std::size_t> _find(std::string_view date, int rank) {
    const std::uint32_t* slot = slots_.slot(date, rank, false);
    if (slot == nullptr || *slot == DateRankSlots::none) return std::nullopt;
    return *slot;
  }

  static bool _sameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
  }

  // Whether two records are the same in every field, their numbers bit for bit (so -0 differs
  // from 0, and a NaN equals the same NaN).
  static bool _sameRecord(const ShadowHistoryRecord& a, const ShadowHistoryRecord& b) {
    return a.rank == b.rank && _sameBits(a.score, b.score) && a.hasT1 == b.hasT1 &&
           _sameBits(a.t1Return, b.t1Return) && a.hasT3 == b.hasT3 &&
           _sameBits(a.t3Return, b.t3Return) && a.hasT5 == b.hasT5 &&
           _sameBits(a.t5Return, b.t5Return) && a.hasT10 == b.hasT10 &&
           _sameBits(a.t10Return, b.t10Return) && a.code == b.code && a.name == b.name &&
           a.tradeDate == b.tradeDate && a.buyableSummary == b.buyableSummary &&
           a.scanReasons == b.scanReasons;
  }

  // Called before `incoming` takes `slot`: a slot `_claim` has just added holds no record yet.
  void _noteChange(std::size_t slot, const ShadowHistoryRecord& incoming) {
    if (claimedNew_ || !_sameRecord(records_[slot], incoming)) ++revision_;
    claimedNew_ = false;
  }

  // The slot a row goes into, or none when it loses to the retained row.
  std::optional<std::size_t> _claim(std::string_view date, int rank, std::string_view createdAt) {
    std::uint32_t& slot = *slots_.slot(date, rank, true);
    if (slot != DateRankSlots::none) {
      if (_compareCodeUnits(createdAt, createdAt_[slot]) < 0) return std::nullopt;
      return slot;
    }
    slot = static_cast<std::uint32_t>(records_.size());
    createdAt_.emplace_back();
    records_.emplace_back();
    claimedNew_ = true;
    return slot;
  }

  DateRankSlots slots_;
  std::vector<std::string> createdAt_;
  std::vector<ShadowHistoryRecord> records_;
  std::uint64_t revision_ = 0;
  bool claimedNew_ = false;  // the last `_claim` added its slot
};

}  // namespace zorvane::effectiveness
