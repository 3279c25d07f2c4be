#pragma once

// The settings page's two file tools: a local backup of the user's own data and the export of a
// tuning proposal. Both read only the snapshot given to them, write one new JSON file (atomically,
// like the application's own files) and return its path. They block: run them off the UI thread.
// Errors (creating the folder, writing the file) propagate to the caller.

#include "store/clock.h"
#include "store/json_values.h"

#include <string>

namespace zorvane::snapshot {
struct DashboardSnapshot;
}

namespace zorvane::integrations {

// The ISO time text of `t` with every ":" removed and every "." turned into "-"
// (2026-05-08T14:03:55.120417 gives 2026-05-08T140355-120417).
std::string _fileTimeStamp(store::TimePoint t);

// {"app_version", "created_at", "settings", "positions", "shadow_date", "effectiveness"};
// `createdAt` also stamps the settings' and positions' "updated_at".
store::Json backupDocument(const snapshot::DashboardSnapshot& snapshot, store::TimePoint createdAt);

// {"app_version", "generated_at", "strategy_version", "shadow_date", "top10", "layers",
// "factor_insights"}.
store::Json tuningProposalDocument(const snapshot::DashboardSnapshot& snapshot,
                                   store::TimePoint generatedAt);

// root + "/data-cache/app/backups/zorvane_backup_<stamp>.json"; returns the full path.
std::string _createLocalBackup(const snapshot::DashboardSnapshot& snapshot,
                               const store::Clock& clock = store::systemClock());

// root + "/data-cache/app/exports/strategy_tuning_proposal_<stamp>.json"; returns the full path.
std::string _exportTuningProposalFile(const snapshot::DashboardSnapshot& snapshot,
                                      const store::Clock& clock = store::systemClock());

}  // namespace zorvane::integrations
