#pragma once

// Whether a snapshot is the placeholder shown until the first load succeeds. Pages whose state
// is filled from a snapshot use it to let an untouched state take the first loaded snapshot's
// values instead of keeping the placeholder's defaults.

#include "snapshot/dashboard_snapshot.h"

namespace zorvane::screens {

// True for `DashboardSnapshot::empty()` and for any snapshot with the same content (no rows, no
// positions, "-" report times, default settings): such a snapshot offers nothing the user set.
inline bool isPlaceholderSnapshot(const snapshot::DashboardSnapshot& snapshot) {
  return snapshot.shadowRows.empty() && snapshot.positions.empty() && snapshot.reportDate == "-" &&
         snapshot.generatedAt == "-" && snapshot.formalGeneratedAt == "-" &&
         snapshot.settings == store::AppSettings::empty();
}

}  // namespace zorvane::screens
