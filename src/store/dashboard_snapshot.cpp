/*
 * Builds the placeholder snapshot shown before any load succeeds, with neutral values in every
 * field and the load time taken from the given clock.
 */
#include "store/dashboard_snapshot.h"

#include "store/stock_report_repository.h"

namespace zorvane::store {

DashboardSnapshot DashboardSnapshot::empty(const Clock& clock) {
  // Designated initializers must name the members in their declared order.
  return DashboardSnapshot{
      .root = StockReportRepository::defaultRoot(),
      .formalGeneratedAt = "-",
      .shadowRows = {},
      .reportDate = "-",
      .generatedAt = "-",
      .positions = {},
      .settings = AppSettings::empty(),
      .pipeline = PipelineStatus{},
      .effectiveness = ::zorvane::effectiveness::EffectivenessStats::empty(),
      .loadedAt = clock(),
  };
}

}  // namespace zorvane::store
