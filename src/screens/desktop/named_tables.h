#pragma once

// Every table of rows by the short name the command line knows it by. Each page declares and
// fills its own tables; this list only names them, so `zorvane-cli export` writes what the
// screen shows and copies.

#include "screens/table/table_text.h"

#include <QStringList>

#include <optional>
#include <string>

namespace zorvane::snapshot {
struct DashboardSnapshot;
}

namespace zorvane::screens {

class NamedTables {
 public:
  // The names in a fixed order: shadow, positions, alerts, alert-rules, sell-advice, watchlist,
  // periods, layers, entry-groups, skill, records, factors, steps.
  static QStringList names();
  // The table of that name; none for an unknown name.
  static std::optional<table::TableText> byName(const std::string& name,
                                                const snapshot::DashboardSnapshot& snapshot);
};

}  // namespace zorvane::screens
