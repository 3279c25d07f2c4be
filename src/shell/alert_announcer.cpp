#include "shell/alert_announcer.h"

namespace zorvane::shell {

std::optional<AlertAnnouncement> AlertAnnouncer::next(const std::vector<analytics::AlertRow>& rows,
                                                      const std::string& day) {
  if (day != day_) {
    // A new day: alerts still standing are told once more.
    met_.clear();
    day_ = day;
  }
  std::vector<analytics::AlertRow> fresh;
  for (const analytics::AlertRow& row : rows) {
    // An own rule's alert was announced when the rule fired.
    if (!row.ruleId.empty()) {
      continue;
    }
    // Inserting marks the alert as met, so one repeated in `rows` counts once.
    if (met_.emplace(row.title, row.code).second) {
      fresh.push_back(row);
    }
  }
  if (!started_) {
    started_ = true;
    return std::nullopt;
  }
  return AlertAnnouncement::of(std::move(fresh));
}

}  // namespace zorvane::shell
