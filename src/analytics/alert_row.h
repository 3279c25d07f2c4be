#pragma once

// The alert list: open positions that crossed a price line or lost their shadow price, the
// trader's own alert rules that fired today, and top shadow candidates at or below their buy
// point.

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
  // The id of the trader's own rule behind a "自定义提醒"; empty for every other alert. Such an
  // alert was announced when it fired, not when a later list shows it.
  std::string ruleId{};
};

// At most 12 alerts: position alerts first (in position order), then the own rules that fired on
// the snapshot's day (in file order), then top-ten candidates; the pool's first row as a
// fallback when nothing else applies.
std::vector<AlertRow> alertRows(const snapshot::DashboardSnapshot& snapshot);

}  // namespace zorvane::analytics
