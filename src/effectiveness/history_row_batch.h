#pragma once

// The history rows one part of the file offers for retaining, in file order. The rows' storage
// is kept from part to part (and handed back and forth with the selection), so reading the
// file allocates with the rows it retains, not with its lines.

#include "effectiveness/shadow_history_record.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace zorvane::effectiveness {

class HistoryRowBatch {
 public:
  struct Row {
    ShadowHistoryRecord record;
    std::string createdAt;
  };

  // Room for one more row; its fields still hold whatever an earlier row left there.
  Row& next() {
    if (count_ == rows_.size()) rows_.emplace_back();
    return rows_[count_++];
  }

  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  Row& operator[](std::size_t index) { return rows_[index]; }
  void clear() { count_ = 0; }
  // Forgets the rows from `count` on.
  void truncate(std::size_t count) { count_ = std::min(count_, count); }

  // Puts the rows from `first` on in the order `order` lists them: the row at `first + i`
  // becomes the one at `first + order[i]` was.
  void arrange(std::size_t first, const std::vector<std::size_t>& order) {
    std::vector<Row> arranged(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) std::swap(arranged[i], rows_[first + order[i]]);
    for (std::size_t i = 0; i < order.size(); ++i) std::swap(rows_[first + i], arranged[i]);
  }

 private:
  std::vector<Row> rows_;
  std::size_t count_ = 0;
};

}  // namespace zorvane::effectiveness
