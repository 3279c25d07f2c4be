/*
 * Builders for shadow-pool rows, holdings and an empty dashboard snapshot that fill in only the
 * fields the analytics tests vary and leave the rest at their defaults. The optional price
 * arguments default to 0, which the tests use to mean that a level is absent.
 */
#pragma once

// Small builders shared by the analytics tests.

#include "snapshot/dashboard_snapshot.h"
#include "store/clock.h"
#include "store/holding_row.h"
#include "store/shadow_row.h"
#include "support/local_time.h"

#include <chrono>
#include <string>

namespace zorvane::analytics::testing {

using zorvane::testing::fixedClock;
using zorvane::testing::localTime;

inline store::ShadowRow shadowRow(std::string code, double price, double entryTarget = 0,
                                  double noChaseAbove = 0, double invalidBelow = 0) {
  store::ShadowRow row;
  row.code = std::move(code);
  // The name is derived from the code, so tests can check names without setting them. For example,
  // code 600000 gives the name 名600000.
  row.name = "名" + row.code;
  row.price = price;
  row.entryTarget = entryTarget;
  row.noChaseAbove = noChaseAbove;
  row.invalidBelow = invalidBelow;
  return row;
}

inline store::HoldingRow holding(std::string code, double buyPrice, double hardStop = 0,
                                 double targetPrice = 0, std::string side = "BUY") {
  store::HoldingRow row;
  row.code = std::move(code);
  // Holding names use the prefix 持, so code 600000 gives 持600000, as the sell-advice test expects.
  row.name = "持" + row.code;
  row.side = std::move(side);
  row.buyPrice = buyPrice;
  row.hardStop = hardStop;
  row.targetPrice = targetPrice;
  return row;
}

// An empty snapshot loaded at 2026-05-08 (a Friday) 10:15:30 local time.
inline snapshot::DashboardSnapshot snapshotAt(store::TimePoint loadedAt = localTime(2026, 5, 8, 10, 15,
                                                                                 30)) {
  // The snapshot's clock always returns loadedAt, so report age and market state come out the same
  // on every run.
  return snapshot::DashboardSnapshot::empty(fixedClock(loadedAt));
}

}  // namespace zorvane::analytics::testing
