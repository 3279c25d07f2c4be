/*
 * Builds one display row per watchlist entry of the active account, enriched from the shadow pool,
 * plus two exact-code look-ups. watchlistRows indexes the pool once, finds each entry's code in it
 * and lets fromItem fill the row, passing either the match's rank and row or nothing at all.
 */
#include "analytics/watchlist_row.h"

#include "store/shadow_pool_index.h"

#include <utility>

namespace zorvane::analytics {

WatchlistRow WatchlistRow::fromItem(const store::WatchlistItem& item, std::optional<int> rank,
                                    const store::ShadowRow* shadow) {
  WatchlistRow row;
  row.item = item;
  row.code = item.code;
  row.name = shadow != nullptr ? shadow->name : item.name;
  // Outside the pool, price and change are left at 0 rather than taken from market data.
  row.price = shadow != nullptr ? shadow->price : 0;
  row.pctChange = shadow != nullptr ? shadow->pctChange : 0;
  row.shadowRank = rank;
  row.inShadowPool = shadow != nullptr;
  return row;
}

std::string WatchlistRow::rankText() const {
  if (!shadowRank) {
    return code;
  }
  // Code "600000" with rank 3 gives "600000 · #3".
  return code + " · #" + std::to_string(*shadowRank);
}

std::vector<WatchlistRow> watchlistRows(const snapshot::DashboardSnapshot& snapshot) {
  const store::ShadowPoolIndex pool(snapshot.shadowRows);
  const store::AppAccount account = snapshot.activeAccount();
  std::vector<WatchlistRow> rows;
  rows.reserve(account.watchlist.size());
  for (const auto& item : account.watchlist) {
    const store::ShadowPoolIndex::Match match = pool.find(item.code);
    if (match.row == nullptr) {
      rows.push_back(WatchlistRow::fromItem(item, std::nullopt, nullptr));
    } else {
      rows.push_back(WatchlistRow::fromItem(item, match.rank, match.row));
    }
  }
  return rows;
}

bool isWatchlisted(const snapshot::DashboardSnapshot& snapshot, std::string_view code) {
  for (const auto& item : snapshot.activeAccount().watchlist) {
    if (item.code == code) {
      return true;
    }
  }
  return false;
}

std::optional<store::HoldingRow> holdingForCode(const snapshot::DashboardSnapshot& snapshot,
                                                std::string_view code) {
  for (const auto& position : snapshot.positions) {
    // Closed positions are skipped even when they come first; the match is returned by value.
    if (position.code == code && !position.isClosed()) {
      return position;
    }
  }
  return std::nullopt;
}

}  // namespace zorvane::analytics
