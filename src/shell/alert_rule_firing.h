#pragma once

// Decides which of the trader's own alert rules fire as snapshots are shown one after the other
// in a run. A rule fires when its condition goes from not met to met between two consecutive
// snapshots, while it is on, not expired and quoted, at most once per calendar day (a rule that
// fired today, as the file or this run knows it, waits for tomorrow). The first snapshot of the
// run is the baseline: a rule met there is shown as met and not announced. So is a rule a
// snapshot shows for the first time, or with a new condition (an edit), since it was never seen
// unmet.

#include "analytics/alert_rule_status.h"
#include "snapshot/dashboard_snapshot.h"

#include <map>
#include <string>
#include <vector>

namespace zorvane::shell {

class AlertRuleFiring {
 public:
  // The rules of the newly shown `snapshot` that fire now, in file order; the day is the local
  // date of the snapshot's load.
  std::vector<analytics::AlertRuleStatus> next(const snapshot::DashboardSnapshot& snapshot);

 private:
  // What makes a rule the same one from snapshot to snapshot: its id and its condition.
  static std::string _conditionKey(const store::AlertRule& rule);

  // Whether each rule's condition held in the previous snapshot, by condition key.
  std::map<std::string, bool> met_;
  // The day each rule last fired in this run, by id: a write-back still on its way (or failed)
  // does not let a rule fire twice in one day.
  std::map<std::string, std::string> firedOn_;
};

}  // namespace zorvane::shell
