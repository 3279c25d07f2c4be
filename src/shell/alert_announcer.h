#pragma once

// Decides which alerts of a newly shown snapshot the user is told about. An alert is the same
// one from re-read to re-read by its kind and stock (its title and code), not by its detail,
// which follows the price; each is announced at most once per day. The alerts of the first
// snapshot of a run are on screen already and are only noted. The alerts of the trader's own rules
// are left out: each was announced when its rule fired (AlertRuleFiring).

#include "analytics/alert_row.h"
#include "shell/alert_announcement.h"

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace zorvane::shell {

class AlertAnnouncer {
 public:
  // The alerts of the snapshot loaded on `day` ("YYYY-MM-DD"): the announcement for the ones
  // not met before on that day, none for the first snapshot or when nothing is new.
  std::optional<AlertAnnouncement> next(const std::vector<analytics::AlertRow>& rows,
                                        const std::string& day);

 private:
  bool started_ = false;
  std::string day_;
  std::set<std::pair<std::string, std::string>> met_;
};

}  // namespace zorvane::shell
