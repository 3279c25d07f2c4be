#include "shell/snapshot_notifications.h"

#include "analytics/alert_row.h"
#include "store/text_formats.h"

namespace zorvane::shell {

SnapshotNotifications::SnapshotNotifications(std::shared_ptr<integrations::DesktopNotifier> notifier)
    : notifier_(std::move(notifier)) {}

void SnapshotNotifications::noteShown(const snapshot::DashboardSnapshot& snapshot, bool first) {
  _announceNewAlerts(snapshot);
  if (first) {
    decay_.baseline(snapshot.effectiveness.evidence);
  } else {
    _announceDecay(snapshot);
  }
}

bool SnapshotNotifications::_wanted(const snapshot::DashboardSnapshot& snapshot) const {
  return notifier_ && snapshot.settings.config.desktopNotifications;
}

void SnapshotNotifications::_announceNewAlerts(const snapshot::DashboardSnapshot& snapshot) {
  const auto announcement =
      alerts_.next(analytics::alertRows(snapshot), store::_dateText(snapshot.loadedAt));
  if (announcement && _wanted(snapshot)) {
    notifier_->notify(announcement->summary, announcement->body, QStringLiteral("alerts"));
  }
}

void SnapshotNotifications::_announceDecay(const snapshot::DashboardSnapshot& snapshot) {
  const auto message = decay_.next(snapshot.effectiveness.evidence);
  if (message && _wanted(snapshot)) {
    notifier_->notify(message->summary, message->body, QStringLiteral("decay"));
  }
}

}  // namespace zorvane::shell
