#pragma once

// The alert list: open positions that crossed a price line or lost their shadow price, and top
// shadow candidates at or below their buy point.

#include "snapshot/dashboard_snapshot.h"
#include "store/tone.h"

#include <string>
#include <vector>

namespace zorvane::analytics {

struct AlertRow {
  std::string icon;  // Material Icons ligature name
  std::string title;
  std::string detail;
  // The snapshot's load time as "HH:MM:SS"; the same for every row of one list.
  std::string time;
  store::Tone tone = store::Tone::neutral;
  // The stock the alert is about: with the title (which names the kind), what makes an alert
  // the same one from one re-read to the next while its detail follows the price.
  std::string code;
};

// At most 12 alerts: position alerts first (in position order), then top-ten candidates; the
// pool's first row as a fallback when nothing else applies.
std::vector<AlertRow> alertRows(const snapshot::DashboardSnapshot& snapshot);

}  // namespace zorvane::analytics
