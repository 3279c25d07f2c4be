#pragma once

// Where each file of a project folder lives: the one place that knows the folder's layout.
// Paths are the root followed by a relative path starting with "/", as text (a root "/p/"
// gives "/p//reports/latest").

#include <string>
#include <utility>

namespace zorvane::store {

class ProjectLayout {
 public:
  explicit ProjectLayout(std::string root) : root_(std::move(root)) {}

  const std::string& root() const { return root_; }

  std::string latestDir() const;                // /reports/latest
  std::string stageDir() const;                 // /.pipeline-stage
  std::string shadowReportPath() const;         // /reports/latest/market_scan_shadow.json
  std::string terminalReportPath() const;       // /reports/latest/stock_terminal.latest.json
  // /.pipeline-stage/data-cache/candidates/fused_candidates.json
  std::string fusedCandidatesPath() const;
  std::string pipelineStatusPath() const;       // /reports/latest/pipeline_status.json
  std::string effectivenessReportPath() const;  // /reports/latest/recommendation_effectiveness.json
  std::string shadowHistoryPath() const;  // /data-cache/market-scan-shadow/recommendations.jsonl
  std::string manualPositionsPath() const;  // /data-cache/manual-trading/manual_positions.json
  std::string appSettingsPath() const;      // /data-cache/app/user_accounts.json
  std::string pipelineStopPath() const;     // /data-cache/app/pipeline_stop.json
  std::string tradingCalendarPath() const;  // /data-cache/app/trading_calendar.json
  std::string alertRulesPath() const;       // /data-cache/app/alert_rules.json
  std::string exportsDir() const;           // /data-cache/app/exports
  std::string backupsDir() const;           // /data-cache/app/backups
  std::string autoBackupsDir() const;       // /data-cache/app/backups/auto
  std::string lastGoodDir() const;          // /data-cache/app/backups/last-good

 private:
  std::string root_;
};

}  // namespace zorvane::store
