/*
 * Builds small in-memory dashboard snapshots for screen tests. shadowRow and holding each fill one
 * store row from a few arguments and leave the other fields at their defaults. baseSnapshot starts
 * from the empty snapshot and sets a root path, report date and generation time. numberedPool
 * makes a run of pool rows. Tests edit the value snapshot first and pass it through share last,
 * because the shared one is const.
 */
#pragma once

// Small in-memory snapshots for the report screen tests.

#include "snapshot/dashboard_snapshot.h"

#include <memory>
#include <string>
#include <vector>

namespace zorvane::screens::testing {

inline store::ShadowRow shadowRow(std::string code, std::string name, double score, double price,
                                  double entry = 0, double noChase = 0, double invalid = 0) {
  store::ShadowRow row;
  row.code = std::move(code);
  row.name = std::move(name);
  row.score = score;
  row.price = price;
  row.entryTarget = entry;
  row.noChaseAbove = noChase;
  row.invalidBelow = invalid;
  return row;
}

inline store::HoldingRow holding(std::string code, std::string name, double buyPrice,
                                 std::string side = "BUY") {
  store::HoldingRow row;
  row.code = std::move(code);
  row.name = std::move(name);
  row.buyPrice = buyPrice;
  row.side = std::move(side);
  return row;
}

inline snapshot::DashboardSnapshot baseSnapshot() {
  snapshot::DashboardSnapshot snapshot = snapshot::DashboardSnapshot::empty();
  snapshot.root = "/nonexistent-zorvane-root";
  snapshot.reportDate = "2026-05-08";
  snapshot.generatedAt = "2026-05-08T14:03:55";
  return snapshot;
}

// `count` rows with codes 600000, 600001, ... and names 股票0, 股票1, ...
inline std::vector<store::ShadowRow> numberedPool(int count) {
  std::vector<store::ShadowRow> rows;
  for (int i = 0; i < count; ++i) {
    // Row i scores 90 − 0.01·i (row 2 scores 89.98), with price and entry 10, no-chase above 11
    // and invalid below 9.
    rows.push_back(shadowRow(std::to_string(600000 + i), "股票" + std::to_string(i), 90.0 - i * 0.01,
                             10.0, 10.0, 11.0, 9.0));
  }
  return rows;
}

inline std::shared_ptr<const snapshot::DashboardSnapshot> share(snapshot::DashboardSnapshot snapshot) {
  return std::make_shared<const snapshot::DashboardSnapshot>(std::move(snapshot));
}

}  // namespace zorvane::screens::testing
