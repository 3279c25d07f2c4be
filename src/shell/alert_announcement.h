#pragma once

// The desktop notification's texts for alerts that a re-read brought, in list order.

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

  // None when `rows` is empty.
  static std::optional<AlertAnnouncement> of(std::vector<analytics::AlertRow> rows);

  static constexpr int kTitlesShown = 3;
};

}  // namespace zorvane::shell
