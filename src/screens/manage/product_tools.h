#pragma once

// The work behind the settings page's tool tiles. Each runs off the UI thread and either returns
// its text (the update check's result line, or the path of the file written) or throws.

#include "store/dashboard_snapshot.h"

#include <QString>

#include <functional>

namespace zorvane::manage {

struct ProductTools {
  std::function<QString()> checkForUpdate;
  std::function<QString(const store::DashboardSnapshot&)> createLocalBackup;
  std::function<QString(const store::DashboardSnapshot&)> exportTuningProposal;

  // The update check against the built-in server, and the two files of the integrations.
  static ProductTools builtIn();
};

}  // namespace zorvane::manage
