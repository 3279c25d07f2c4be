#pragma once

// One manual position as kept in "manual_positions.json".

#include "store/clock.h"
#include "store/json_values.h"

#include <optional>
#include <string>
#include <vector>

namespace zorvane::store {

struct HoldingRow {
  std::string code;
  std::string name = "-";
  // "BUY" for an open position, "CLOSED" (any case) for a sold one.
  std::string side = "BUY";
  double buyPrice = 0;
  double shares = 0;
  std::string buyDate;
  double hardStop = 0;
  double targetPrice = 0;
  std::string note;
  // The whole position object as read; empty for a position created in the editor.
  Json raw = Json::object();

  // Fields to change in `copyWith`; an absent field keeps the current value.
  // Designated initializers must follow this (the record's) order.
  struct Changes {
    std::optional<std::string> code{};
    std::optional<std::string> name{};
    std::optional<std::string> side{};
    std::optional<double> buyPrice{};
    std::optional<double> shares{};
    std::optional<std::string> buyDate{};
    std::optional<double> hardStop{};
    std::optional<double> targetPrice{};
    std::optional<std::string> note{};
    std::optional<Json> raw{};
  };

  // One position object, read leniently (never fails).
  static HoldingRow fromJson(const Json& object);

  HoldingRow copyWith(const Changes& changes) const;

  // The object to store: a copy of `raw` with the known keys set in a fixed order, unknown keys
  // kept in place. "buy_date" falls back to today and "updated_at" is stamped from `clock`.
  Json toJsonPreservingRaw(const Clock& clock = systemClock()) const;

  // True when `side` in upper case is "CLOSED".
  bool isClosed() const;
  // "已卖出" for a closed position, else "持有".
  std::string sideLabel() const;
  // "数量 " and the share count without decimals, or "数量 -" when there are no shares.
  std::string shareText() const;

  bool operator==(const HoldingRow&) const = default;
};

// The positions of the project folder `root`, in file order, without rows lacking a code.
// A missing file gives no positions; a file that is not valid JSON throws.
std::vector<HoldingRow> _loadPositions(const std::string& root);

}  // namespace zorvane::store
