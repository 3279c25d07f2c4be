#pragma once

// A local account: an id, a display name and a watchlist.

#include "store/json_values.h"
#include "store/watchlist_item.h"

#include <optional>
#include <string>
#include <vector>

namespace zorvane::store {

struct AppAccount {
  std::string id = "main";
  std::string name = "主账号";
  std::vector<WatchlistItem> watchlist;

  struct Changes {
    std::optional<std::string> name{};
    std::optional<std::vector<WatchlistItem>> watchlist{};
  };

  // The main account: id "main", name "主账号", empty watchlist.
  static AppAccount defaultAccount();
  // Lenient: id falls back to "main", name to "主账号"; watchlist entries without a code are
  // dropped.
  static AppAccount fromJson(const Json& object);
  // {"id", "name", "watchlist"}.
  Json toJson() const;

  // A new account with the same id.
  AppAccount copyWith(const Changes& changes) const;

  bool operator==(const AppAccount&) const = default;
};

}  // namespace zorvane::store
