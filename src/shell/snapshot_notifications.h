#pragma once

// The desktop notifications a newly shown snapshot may bring: its alerts not met before today,
// the trader's own alert rules that fire, and a clear weakening of the recent recommendations
// (once per newest date). Every shown
// snapshot is noted, also while the user has notifications off, so switching them on later
// brings nothing old; the first snapshot of the run only sets the baseline.

#include "integrations/desktop_notifier.h"
#include "analytics/alert_rule_status.h"
#include "shell/alert_announcer.h"
#include "shell/alert_rule_firing.h"
#include "shell/decay_announcement.h"
#include "snapshot/dashboard_snapshot.h"

#include <memory>
#include <vector>

namespace zorvane::shell {

class SnapshotNotifications {
 public:
  // None: the notifications go nowhere.
  explicit SnapshotNotifications(std::shared_ptr<integrations::DesktopNotifier> notifier);

  // `snapshot` is now shown; `first` when it is the first one of the run. Returns the own rules
  // that fired (whether or not the user has notifications on), for the caller to record.
  std::vector<analytics::AlertRuleStatus> noteShown(const snapshot::DashboardSnapshot& snapshot,
                                                    bool first);

 private:
  void _announceNewAlerts(const snapshot::DashboardSnapshot& snapshot);
  std::vector<analytics::AlertRuleStatus> _announceFiredRules(
      const snapshot::DashboardSnapshot& snapshot);
  void _announceDecay(const snapshot::DashboardSnapshot& snapshot);
  bool _wanted(const snapshot::DashboardSnapshot& snapshot) const;

  std::shared_ptr<integrations::DesktopNotifier> notifier_;
  AlertAnnouncer alerts_;
  AlertRuleFiring rules_;
  DecayAnnouncement decay_;
};

}  // namespace zorvane::shell
