#pragma once

// A window of pool ranks, the one test of whether a recommendation's rank lies in Top10, Top20
// or a rank layer.

#include <cstdint>

namespace zorvane::effectiveness {

struct RankWindow {
  int first;
  int last;

  // Whether `rank` lies in [first, last]; a rank of 0 or below (none given) lies in no window.
  constexpr bool contains(std::int64_t rank) const { return rank >= first && rank <= last; }
};

inline constexpr RankWindow top3Ranks{1, 3};
inline constexpr RankWindow top10Ranks{1, 10};
inline constexpr RankWindow top20Ranks{1, 20};

}  // namespace zorvane::effectiveness
