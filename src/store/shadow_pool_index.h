#pragma once

// The shadow pool looked up by stock code: how positions, watchlist items and alerts find their
// stock's pool row. A code listed more than once finds its last row.

#include "store/shadow_row.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace zorvane::store {

class ShadowPoolIndex {
 public:
  // A pool row and its rank, the row's 1-based position in the pool.
  struct Match {
    const ShadowRow* row = nullptr;
    int rank = 0;
  };

  // Looks into `pool`, which must outlive the index.
  explicit ShadowPoolIndex(const std::vector<ShadowRow>& pool);

  // The last pool row with `code` and its rank; a null row and rank 0 when the code is not in
  // the pool.
  Match find(const std::string& code) const;
  // The last pool row with `code`, or null.
  const ShadowRow* rowFor(const std::string& code) const { return find(code).row; }

 private:
  std::unordered_map<std::string, Match> byCode_;
};

}  // namespace zorvane::store
