/*
 * Maps a shadow row's rank and evidence to a labelled colour; the rank test runs first, so a
 * top-three rank wins over any flags or weak evidence.
 */
#include "screens/pool/shadow_tier.h"

#include "effectiveness/rank_window.h"
#include "screens/kit/palette.h"

namespace zorvane::screens {

ShadowTier ShadowTier::of(int rank, const store::ShadowRow& row) {
  if (effectiveness::top3Ranks.contains(rank)) {
    return {QStringLiteral("高质量"), Palette::red()};
  }
  if (!row.flags.empty() || row.evidenceLevel == "medium" || row.evidenceLevel == "low") {
    return {QStringLiteral("波动增大"), Palette::amber()};
  }
  return {QStringLiteral("等回踩"), Palette::blue()};
}

}  // namespace zorvane::screens
