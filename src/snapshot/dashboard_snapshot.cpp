/*
 * Builds the placeholder snapshot with designated initialisers. damagedOwnFiles, calendar and
 * alertRules take their member defaults, and loadedAt is the given clock's reading.
 */
#include "snapshot/dashboard_snapshot.h"

#include "store/stock_report_repository.h"

namespace zorvane::snapshot {

DashboardSnapshot DashboardSnapshot::empty(const store::Clock& clock) {
  return DashboardSnapshot{
      .root = store::StockReportRepository::defaultRoot(),
      .formalGeneratedAt = "-",
      .shadowRows = {},
      .reportDate = "-",
      .generatedAt = "-",
      .positions = {},
      .settings = store::AppSettings::empty(),
      .pipeline = store::PipelineStatus{},
      .effectiveness = effectiveness::EffectivenessStats::empty(),
      .loadedAt = clock(),
  };
}

}  // namespace zorvane::snapshot
