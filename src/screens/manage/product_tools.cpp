/*
 * Builds the default tool set: each member wraps one integrations call and converts its
 * std::string result to a QString, and any exception from those calls passes through to the
 * caller.
 */
#include "screens/manage/product_tools.h"

#include "integrations/local_backup.h"
#include "integrations/update_checker.h"

namespace zorvane::manage {

ProductTools ProductTools::builtIn() {
  ProductTools tools;
  tools.checkForUpdate = [] { return integrations::UpdateChecker()._checkForUpdate(); };
  tools.createLocalBackup = [](const store::DashboardSnapshot& snapshot) {
    return QString::fromStdString(integrations::_createLocalBackup(snapshot));
  };
  tools.exportTuningProposal = [](const store::DashboardSnapshot& snapshot) {
    return QString::fromStdString(integrations::_exportTuningProposalFile(snapshot));
  };
  return tools;
}

}  // namespace zorvane::manage
