#pragma once

// Which rows of the shadow pool the shadow pool page shows: search (trimmed, case-folded, over
// code and name) first, then the row limit. Ranks stay those of the whole pool.

#include "store/shadow_row.h"

#include <QString>

#include <optional>
#include <vector>

namespace zorvane::screens {

struct ShadowPoolSelection {
  // Positions (0-based) in the pool of the shown rows, in pool order.
  std::vector<int> positions;
  int poolSize = 0;

  static ShadowPoolSelection select(const std::vector<store::ShadowRow>& pool,
                                    const QString& searchText, std::optional<int> limit);

  // "显示 a / b · 数据日 " + report date.
  QString caption(const QString& reportDate) const;
};

}  // namespace zorvane::screens
