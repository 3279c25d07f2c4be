/*
 * Picks which pool positions the shadow pool page shows and builds its count caption. select walks
 * the pool once in pool order, drops rows whose code and name both miss the search needle, and
 * stops at the limit; caption then reads the kept positions and the pool size.
 */
#include "screens/pool/shadow_pool_selection.h"

#include "screens/page/qt_text.h"
#include "store/json_values.h"

namespace zorvane::screens {

ShadowPoolSelection ShadowPoolSelection::select(const std::vector<store::ShadowRow>& pool,
                                                const QString& searchText,
                                                std::optional<int> limit) {
  ShadowPoolSelection selection;
  selection.poolSize = int(pool.size());
  const QString needle =
      toQString(store::_trim(searchText.toStdString())).toLower();
  // A negative limit is clamped to 0 and keeps no rows, while no limit means the whole pool; e.g.
  // limit 20 with an empty search over 500 rows keeps positions 0 to 19.
  const std::size_t cap =
      limit ? std::size_t(std::max(0, *limit)) : pool.size();
  selection.positions.reserve(std::min(cap, pool.size()));
  // The limit counts matches, not rows scanned: the loop ends once cap matches are kept.
  for (std::size_t i = 0; i < pool.size() && selection.positions.size() < cap; ++i) {
    if (!needle.isEmpty()) {
      const store::ShadowRow& row = pool[i];
      const bool match =
          toQString(row.code).toLower().contains(needle) ||
          toQString(row.name).toLower().contains(needle);
      if (!match) {
        continue;
      }
    }
    selection.positions.push_back(int(i));
  }
  return selection;
}

QString ShadowPoolSelection::caption(const QString& reportDate) const {
  return QStringLiteral("显示 %1 / %2 · 数据日 ").arg(positions.size()).arg(poolSize) + reportDate;
}

}  // namespace zorvane::screens
