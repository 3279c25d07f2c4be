#pragma once

// What the detail dialog shows for one shadow candidate.

#include "screens/stock_detail/detail_line.h"
#include "screens/stock_detail/detail_metric.h"
#include "store/shadow_row.h"

#include <QString>

#include <vector>

namespace zorvane::snapshot {
struct DashboardSnapshot;
}

namespace zorvane::screens {

struct ShadowDetailContent {
  QString code;
  QString title;
  QString subtitle;
  std::vector<DetailMetric> metrics;
  std::vector<DetailLine> lines;
  QString note;
  // The configured trading client name.
  QString appName;

  // `rank` is the row's position as shown in the clicked table, `tag` its tier label there.
  static ShadowDetailContent of(const snapshot::DashboardSnapshot& snapshot,
                                const store::ShadowRow& row, int rank, const QString& tag);
};

}  // namespace zorvane::screens
