#pragma once

// One number per trade date and rank (1 to 20), for the places that keep one history row per
// such key. A date is looked up once per run of rows with the same date (rows come grouped by
// date), and the rank picks the slot directly.

#include "effectiveness/rank_window.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zorvane::effectiveness {

class DateRankSlots {
 public:
  // The value of a slot no key has taken yet.
  static constexpr std::uint32_t none = 0xFFFFFFFF;

  // The slot of `date` and `rank` (1 to 20), to read or to set; a date not seen before is
  // added when `create`, and gives no slot (nullptr) otherwise.
  std::uint32_t* slot(std::string_view date, int rank, bool create) {
    if (lastDate_ == none || date != dates_[lastDate_]) {
      auto it = dateIds_.find(date);
      if (it == dateIds_.end()) {
        if (!create) return nullptr;
        const auto id = static_cast<std::uint32_t>(slots_.size());
        dates_.emplace_back(date);
        it = dateIds_.emplace(dates_.back(), id).first;
        slots_.emplace_back();
        slots_.back().fill(none);
      }
      lastDate_ = it->second;
    }
    return &slots_[lastDate_][static_cast<std::size_t>(rank - 1)];
  }

 private:
  // Heterogeneous lookup: dates are looked up by views into the rows.
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const {
      return std::hash<std::string_view>{}(key);
    }
  };

  std::vector<std::string> dates_;
  std::unordered_map<std::string, std::uint32_t, KeyHash, std::equal_to<>> dateIds_;
  std::vector<std::array<std::uint32_t, top20Ranks.last>> slots_;
  std::uint32_t lastDate_ = none;
};

}  // namespace zorvane::effectiveness
