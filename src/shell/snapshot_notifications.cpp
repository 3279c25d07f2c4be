/*
 * Each shown snapshot passes through three announcers in a fixed order: new pipeline alerts, fired
 * alert rules and then decay. Each announcer works out its next message from state it keeps across
 * calls. Whether a bubble is sent depends only on the notifier and the desktop-notification
 * setting.
 */
#include "shell/snapshot_notifications.h"

#include "analytics/alert_row.h"
#include "shell/alert_rule_announcement.h"
#include "store/text_formats.h"

namespace zorvane::shell {

SnapshotNotifications::SnapshotNotifications(std::shared_ptr<integrations::DesktopNotifier> notifier)
    : notifier_(std::move(notifier)) {}

std::vector<analytics::AlertRuleStatus> SnapshotNotifications::noteShown(
    const snapshot::DashboardSnapshot& snapshot, bool first) {
  // `next` runs before `_wanted` is checked, so the alert, rule and decay tracking moves on even
  // while notifications are off or there is no notifier.
  _announceNewAlerts(snapshot);
  std::vector<analytics::AlertRuleStatus> fired = _announceFiredRules(snapshot);
  // The first shown snapshot's evidence becomes the comparison point, and decay is announced only
  // from the second snapshot on.
  if (first) {
    decay_.baseline(snapshot.effectiveness.evidence);
  } else {
    _announceDecay(snapshot);
  }
  // Returned whether or not a bubble went out.
  return fired;
}

bool SnapshotNotifications::_wanted(const snapshot::DashboardSnapshot& snapshot) const {
  // A null notifier is allowed and simply sends nothing.
  return notifier_ && snapshot.settings.config.desktopNotifications;
}

void SnapshotNotifications::_announceNewAlerts(const snapshot::DashboardSnapshot& snapshot) {
  const auto announcement =
      alerts_.next(analytics::alertRows(snapshot), store::_dateText(snapshot.loadedAt));
  if (announcement && _wanted(snapshot)) {
    // The "alerts" kind lets a newer pipeline-alert bubble replace this one without touching rule
    // or decay bubbles.
    notifier_->notify(announcement->summary, announcement->body, QStringLiteral("alerts"));
  }
}

std::vector<analytics::AlertRuleStatus> SnapshotNotifications::_announceFiredRules(
    const snapshot::DashboardSnapshot& snapshot) {
  std::vector<analytics::AlertRuleStatus> fired = rules_.next(snapshot);
  const auto announcement = AlertRuleAnnouncement::of(fired);
  if (announcement && _wanted(snapshot)) {
    // A bubble of its own kind: a newer firing replaces it, not the pipeline's alerts.
    notifier_->notify(announcement->summary, announcement->body, QStringLiteral("alert-rules"));
  }
  return fired;
}

void SnapshotNotifications::_announceDecay(const snapshot::DashboardSnapshot& snapshot) {
  const auto message = decay_.next(snapshot.effectiveness.evidence);
  if (message && _wanted(snapshot)) {
    notifier_->notify(message->summary, message->body, QStringLiteral("decay"));
  }
}

}  // namespace zorvane::shell
