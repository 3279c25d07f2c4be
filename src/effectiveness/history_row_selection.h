#pragma once

// The history rows a load retains: one per trade date and rank.

#include "effectiveness/history_statistics.h"
#include "effectiveness/shadow_history_record.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zorvane::effectiveness {

// Rows keyed by trade date and rank in the order their keys were first retained; a later row
// replaces the retained one unless its "created_at" is smaller. Per row only its record (what
// the statistics need) and its "created_at" are kept.
class HistoryRowSelection {
 public:
  // The slot the candidate goes into, or none when it loses to the retained row.
  std::optional<std::size_t> claim(std::string_view key, std::string_view createdAt) {
    const auto it = index_.find(key);
    if (it != index_.end()) {
      if (_compareCodeUnits(createdAt, createdAt_[it->second]) < 0) return std::nullopt;
      return it->second;
    }
    const std::size_t slot = records_.size();
    keys_.emplace_back(key);
    index_.emplace(keys_.back(), slot);
    createdAt_.emplace_back();
    records_.emplace_back();
    return slot;
  }

  std::string& createdAt(std::size_t slot) { return createdAt_[slot]; }
  ShadowHistoryRecord& record(std::size_t slot) { return records_[slot]; }

  // Takes over the rows of a later part of the file.
  void absorb(HistoryRowSelection&& later) {
    if (empty()) {
      *this = std::move(later);
      later = HistoryRowSelection();
      return;
    }
    for (std::size_t i = 0; i < later.records_.size(); ++i) {
      if (const auto slot = claim(later.keys_[i], later.createdAt_[i])) {
        createdAt_[*slot] = std::move(later.createdAt_[i]);
        records_[*slot] = std::move(later.records_[i]);
      }
    }
    later = HistoryRowSelection();
  }

  // `compute` of the records with the rows of `later` (at most one line's worth) merged in as
  // `absorb` would; the selection is unchanged afterwards.
  template <typename Compute>
  auto withMerged(HistoryRowSelection& later, Compute compute) {
    if (later.empty()) return compute(records_);
    const std::string& key = later.keys_.front();
    const auto it = index_.find(key);
    if (it == index_.end()) {
      records_.push_back(std::move(later.records_.front()));
      struct _PopBack {
        std::vector<ShadowHistoryRecord>& records;
        ShadowHistoryRecord& back;
        ~_PopBack() {
          back = std::move(records.back());
          records.pop_back();
        }
      } restore{records_, later.records_.front()};
      return compute(records_);
    }
    const std::size_t slot = it->second;
    if (_compareCodeUnits(later.createdAt_.front(), createdAt_[slot]) < 0) return compute(records_);
    std::swap(records_[slot], later.records_.front());
    struct _SwapBack {
      ShadowHistoryRecord& a;
      ShadowHistoryRecord& b;
      ~_SwapBack() { std::swap(a, b); }
    } restore{records_[slot], later.records_.front()};
    return compute(records_);
  }

  bool empty() const { return records_.empty(); }
  const std::vector<ShadowHistoryRecord>& records() const { return records_; }

 private:
  // Heterogeneous lookup: the keys are looked up by views into a reused buffer.
  struct _KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };

  std::vector<std::string> keys_;
  std::vector<std::string> createdAt_;
  std::vector<ShadowHistoryRecord> records_;
  std::unordered_map<std::string, std::size_t, _KeyHash, std::equal_to<>> index_;
};

}  // namespace zorvane::effectiveness
