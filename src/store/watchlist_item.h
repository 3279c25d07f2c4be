#pragma once

// One entry of an account's watchlist.

#include "store/json_values.h"

#include <string>

namespace zorvane::store {

struct WatchlistItem {
  std::string code;
  std::string name = "-";
  std::string note;

  static WatchlistItem fromJson(const Json& object);
  // {"code", "name"} plus "note" only when the note is not empty.
  Json toJson() const;

  bool operator==(const WatchlistItem&) const = default;
};

}  // namespace zorvane::store
