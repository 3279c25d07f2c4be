#pragma once

// The active account's watchlist enriched with today's shadow pool, and the look-ups the detail
// dialogs use.

#include "snapshot/dashboard_snapshot.h"
#include "store/holding_row.h"
#include "store/shadow_row.h"
#include "store/watchlist_item.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvane::analytics {

struct WatchlistRow {
  // The entry the row stands for (its own name and note stay reachable for editing).
  store::WatchlistItem item;
  std::string code;
  // The pool's name when the code is in the pool, else the entry's own name.
  std::string name;
  double price = 0;
  double pctChange = 0;
  // 1-based position in the whole pool; absent when the code is not in the pool.
  std::optional<int> shadowRank;
  bool inShadowPool = false;

  static WatchlistRow fromItem(const store::WatchlistItem& item, std::optional<int> rank,
                               const store::ShadowRow* shadow);

  // The code alone, or the code followed by " · #" and the rank.
  std::string rankText() const;
};

// One row per entry of the active account's watchlist, in watchlist order. A code that occurs
// more than once in the pool takes the row and rank of its last occurrence.
std::vector<WatchlistRow> watchlistRows(const snapshot::DashboardSnapshot& snapshot);

// Whether an entry of the active account's watchlist has exactly this code.
bool isWatchlisted(const snapshot::DashboardSnapshot& snapshot, std::string_view code);

// The first open position (file order) with exactly this code.
std::optional<store::HoldingRow> holdingForCode(const snapshot::DashboardSnapshot& snapshot,
                                                std::string_view code);

}  // namespace zorvane::analytics
