/*
 * Thin adapters that hand a snapshot's statistics and settings to the effectiveness subsystem.
 * Nothing is cached, so each call works from the snapshot again.
 */
#include "snapshot/effectiveness_views.h"

#include "effectiveness/effectiveness_views.h"
#include "snapshot/dashboard_snapshot.h"

namespace zorvane::snapshot {

effectiveness::ShadowHistorySummary historyForCode(const DashboardSnapshot& snapshot,
                                                   std::string_view code) {
  return snapshot.effectiveness.historyForCode(code);
}

std::vector<effectiveness::FactorInsight> factorInsights(const DashboardSnapshot& snapshot) {
  // factorInsights and factorEvidence both read the same recentRecords of one snapshot.
  return effectiveness::_factorInsightsFromRecords(snapshot.effectiveness.recentRecords);
}

std::vector<effectiveness::ReturnInterval> factorEvidence(const DashboardSnapshot& snapshot) {
  return effectiveness::_factorEvidenceFromRecords(snapshot.effectiveness.recentRecords);
}

// The version text depends only on these four values, so it stays the same while none of them
// changes.
std::string strategyVersion(const DashboardSnapshot& snapshot) {
  return effectiveness::_strategyVersionText(snapshot.settings.config.riskStyle,
                                             snapshot.settings.config.defaultShadowLimit,
                                             snapshot.reportDate, snapshot.effectiveness.label);
}

}  // namespace zorvane::snapshot
