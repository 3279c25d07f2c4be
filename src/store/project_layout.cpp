/*
 * Builds each path by joining the root and a fixed relative suffix as plain text, so nothing is
 * normalized, resolved or checked for existence. Report outputs sit under latestDir(), the staged
 * candidates under stageDir(), and the application's own files under root/data-cache/app, with the
 * backup folders nested under backupsDir().
 */
#include "store/project_layout.h"

namespace zorvane::store {

std::string ProjectLayout::latestDir() const { return root_ + "/reports/latest"; }
std::string ProjectLayout::stageDir() const { return root_ + "/.pipeline-stage"; }
std::string ProjectLayout::shadowReportPath() const {
  return latestDir() + "/market_scan_shadow.json";
}
std::string ProjectLayout::terminalReportPath() const {
  return latestDir() + "/stock_terminal.latest.json";
}
std::string ProjectLayout::fusedCandidatesPath() const {
  // The fused candidates are read from the pipeline's staging folder, not from the data-cache
  // folder directly under the root.
  return stageDir() + "/data-cache/candidates/fused_candidates.json";
}
std::string ProjectLayout::pipelineStatusPath() const {
  return latestDir() + "/pipeline_status.json";
}
std::string ProjectLayout::effectivenessReportPath() const {
  return latestDir() + "/recommendation_effectiveness.json";
}
std::string ProjectLayout::shadowHistoryPath() const {
  return root_ + "/data-cache/market-scan-shadow/recommendations.jsonl";
}
std::string ProjectLayout::manualPositionsPath() const {
  return root_ + "/data-cache/manual-trading/manual_positions.json";
}
std::string ProjectLayout::appSettingsPath() const {
  return root_ + "/data-cache/app/user_accounts.json";
}
std::string ProjectLayout::pipelineStopPath() const {
  return root_ + "/data-cache/app/pipeline_stop.json";
}
std::string ProjectLayout::alertRulesPath() const {
  return root_ + "/data-cache/app/alert_rules.json";
}
std::string ProjectLayout::exportsDir() const { return root_ + "/data-cache/app/exports"; }
std::string ProjectLayout::tradingCalendarPath() const {
  return root_ + "/data-cache/app/trading_calendar.json";
}

std::string ProjectLayout::backupsDir() const { return root_ + "/data-cache/app/backups"; }
// Both backup folders are built from backupsDir(), so changing that one path moves them with it.
std::string ProjectLayout::autoBackupsDir() const { return backupsDir() + "/auto"; }
std::string ProjectLayout::lastGoodDir() const { return backupsDir() + "/last-good"; }

}  // namespace zorvane::store
