#pragma once

// The desktop notification for alerts that a re-read brought: the alert rows of the new snapshot
// whose title and detail appear in no row of the previous one, in list order, each counted once.

#include "analytics/alert_row.h"

#include <QString>

#include <optional>
#include <vector>

namespace zorvane::shell {

struct AlertAnnouncement {
  // The new alerts.
  std::vector<analytics::AlertRow> rows;
  // "Zorvane：新提醒 " + count + " 条".
  QString summary;
  // One new alert: its title and, on the next line, its detail. Several: the first three titles,
  // one per line, and "另有 N 条提醒" when there are more.
  QString body;

  // None when `current` holds no new alert.
  static std::optional<AlertAnnouncement> between(const std::vector<analytics::AlertRow>& previous,
                                                  const std::vector<analytics::AlertRow>& current);

  static constexpr int kTitlesShown = 3;
};

}  // namespace zorvane::shell
