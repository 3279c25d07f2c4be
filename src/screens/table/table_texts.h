#pragma once

// The cell texts of every table of rows, built from the snapshot alone. The painted rows draw
// these same texts, so a copy, a CSV file and `zorvane-cli export` give what the screen shows.

#include "screens/alerts/holding_risk_row.h"
#include "screens/history/review_record_row.h"
#include "screens/table/table_text.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace zorvane::snapshot {
struct DashboardSnapshot;
}

namespace zorvane::screens::table {

class TableTexts {
 public:
  // Shadow table rows at the given 0-based pool positions, each ranked by its position + 1.
  static TableText shadow(const snapshot::DashboardSnapshot& snapshot,
                          const std::vector<std::size_t>& positions);
  // The whole pool in pool order.
  static TableText shadowPool(const snapshot::DashboardSnapshot& snapshot);
  // The holdings risk table: every position, closed ones included, in file order.
  static TableText positions(const snapshot::DashboardSnapshot& snapshot);
  // Each position with the pool's row of its code, in file order.
  static std::vector<HoldingRiskRow::Entry> positionEntries(const snapshot::DashboardSnapshot& snapshot);
  // The alert list: title, time and detail.
  static TableText alerts(const snapshot::DashboardSnapshot& snapshot);
  static TableText sellAdvice(const snapshot::DashboardSnapshot& snapshot);
  // The active account's watchlist rows as on the account page.
  static TableText watchlist(const snapshot::DashboardSnapshot& snapshot);
  // T+1, T+3, T+5 and T+10.
  static TableText periods(const snapshot::DashboardSnapshot& snapshot);
  static TableText layers(const snapshot::DashboardSnapshot& snapshot);
  // The Top10 split by when the buy point was first reached (always four rows for the history).
  static TableText entryGroups(const snapshot::DashboardSnapshot& snapshot);
  // The review records shown (the first 80).
  static TableText records(const snapshot::DashboardSnapshot& snapshot);
  static std::vector<ReviewRecordRow::Entry> recordEntries(const snapshot::DashboardSnapshot& snapshot);
  static TableText factors(const snapshot::DashboardSnapshot& snapshot);
  // The pipeline steps shown (the last 8).
  static TableText steps(const snapshot::DashboardSnapshot& snapshot);

  // The short names of the tables above for the command line, in a fixed order: shadow,
  // positions, alerts, sell-advice, watchlist, periods, layers, entry-groups, records, factors,
  // steps.
  static QStringList names();
  // The table of that name; none for an unknown name.
  static std::optional<TableText> byName(const std::string& name,
                                         const snapshot::DashboardSnapshot& snapshot);
};

}  // namespace zorvane::screens::table
