/*
 * Indexes the pool once by code, so each later lookup is a single hash-map find.
 */
#include "store/shadow_pool_index.h"

namespace zorvane::store {

ShadowPoolIndex::ShadowPoolIndex(const std::vector<ShadowRow>& pool) {
  byCode_.reserve(pool.size());
  for (std::size_t i = 0; i < pool.size(); ++i) {
    // Assignment lets a repeated code's later row replace the earlier one; i + 1 makes the rank
    // 1-based.
    byCode_[pool[i].code] = Match{&pool[i], static_cast<int>(i + 1)};
  }
}

ShadowPoolIndex::Match ShadowPoolIndex::find(const std::string& code) const {
  const auto found = byCode_.find(code);
  return found == byCode_.end() ? Match{} : found->second;
}

}  // namespace zorvane::store
