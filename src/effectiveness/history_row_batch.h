#pragma once

// The history rows one part of the file offers for retaining, in file order. The rows' storage
// is kept from part to part (and handed back and forth with the selection), so reading the
// file allocates with the rows it retains, not with its lines.

#include "effectiveness/shadow_history_record.h"

#include <cstddef>
#include <string>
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

 private:
  std::vector<Row> rows_;
  std::size_t count_ = 0;
};

}  // namespace zorvane::effectiveness
