/*
 * Reads the project's files one after another into one immutable DashboardSnapshot. After the own
 * files are read, it records which of them are damaged and refreshes their last good copies. The
 * history cache is created once per loader and shared by all its loads. The cancel check set on
 * the cache lets a long history read be stopped. Except for the backup step, a reader that throws
 * ends the load and the exception reaches the caller.
 */
#include "snapshot/snapshot_loader.h"

#include "effectiveness/shadow_history_cache.h"
#include "effectiveness/shadow_history_loader.h"
#include "store/alert_rule_list.h"
#include "store/app_settings.h"
#include "store/formal_report.h"
#include "store/holding_row.h"
#include "store/json_values.h"
#include "store/own_file.h"
#include "store/own_file_backups.h"
#include "store/pipeline_status.h"
#include "store/pipeline_stop.h"
#include "store/project_layout.h"
#include "store/shadow_row.h"

#include <exception>
#include <optional>
#include <utility>
#include <vector>

namespace zorvane::snapshot {

namespace {

// After the own files were read: each that decoded cleanly and changed becomes its last good
// copy; each that is there but unusable is reported. A copy that cannot be written costs only
// the copy, never the load.
std::vector<store::OwnFileDamage> _keepLastGoodCopies(const store::ProjectLayout& layout) {
  std::vector<store::OwnFileDamage> damaged;
  const store::OwnFileBackups backups(layout);
  for (const store::OwnFile& file : store::ownFiles()) {
    // The try wraps each file separately, so a throw for one file still lets the loop go on to the
    // next.
    try {
      if (std::optional<store::OwnFileDamage> damage = backups.afterLoad(file)) {
        damaged.push_back(std::move(*damage));
      }
    } catch (const std::exception&) {
    }
  }
  return damaged;
}

}  // namespace

// Delegates so both constructors share the one cache set-up.
SnapshotLoader::SnapshotLoader(std::optional<std::string> root)
    : SnapshotLoader(store::StockReportRepository(std::move(root))) {}

SnapshotLoader::SnapshotLoader(store::StockReportRepository repository)
    : repository_(std::move(repository)),
      historyCache_(std::make_shared<effectiveness::ShadowHistoryCache>()) {}

void SnapshotLoader::setCancelCheck(std::function<bool()> cancelled) const {
  historyCache_->setCancelCheck(std::move(cancelled));
}

std::shared_ptr<const DashboardSnapshot> SnapshotLoader::load(const store::Clock& clock) const {
  using store::Json;
  // One file after the other, in this order; the first failure ends the load.
  const std::string& root = repository_.root();
  const store::ProjectLayout& layout = repository_.layout();

  const Json shadow = repository_._readJsonObject(layout.shadowReportPath());
  // Rows come from the top_rows field; date and generated_at are taken from the same object
  // further below.
  std::vector<store::ShadowRow> shadowRows = store::_parseShadowRows(store::_field(shadow, "top_rows"));
  std::string formalGeneratedAt = store::_loadFormalRows(layout, clock);
  std::vector<store::HoldingRow> positions = store::_loadPositions(root);
  store::AppSettings settings = store::_loadAppSettings(root);
  store::AlertRuleList alertRules = store::_loadAlertRules(root);
  // Must stay after the own-file reads above, as the helper works on what this load has just read.
  std::vector<store::OwnFileDamage> damagedOwnFiles = _keepLastGoodCopies(layout);
  // The calendar needs the settings read first, for the choice they hold.
  store::TradingCalendar calendar = store::TradingCalendar::load(root, settings.config.tradingCalendar);
  const Json pipelineDocument = repository_._readJsonObject(layout.pipelineStatusPath(), true);
  const Json effectivenessReport =
      repository_._readJsonObject(layout.effectivenessReportPath(), true);
  // The net figures pay the cost the settings name.
  effectiveness::EffectivenessStats stats = historyCache_->load(
      layout.shadowHistoryPath(), effectivenessReport, settings.config.roundTripCostPct);

  // A missing date or generation time becomes "-", the same text the empty snapshot shows.
  std::string reportDate = store::_stringValue(store::_field(shadow, "date"), "-");
  std::string generatedAt = store::_stringValue(store::_field(shadow, "generated_at"), "-");
  // The parsed status is passed through PipelineStop, with the status path and root, before it is
  // stored.
  store::PipelineStatus pipeline = store::PipelineStop::applyTo(
      store::PipelineStatus::fromJson(pipelineDocument), layout.pipelineStatusPath(), root);

  // clock() is read only after every file, so loadedAt marks the end of the load rather than its
  // start.
  return std::make_shared<const DashboardSnapshot>(DashboardSnapshot{
      .root = root,
      .formalGeneratedAt = std::move(formalGeneratedAt),
      .shadowRows = std::move(shadowRows),
      .reportDate = std::move(reportDate),
      .generatedAt = std::move(generatedAt),
      .positions = std::move(positions),
      .settings = std::move(settings),
      .pipeline = std::move(pipeline),
      .effectiveness = std::move(stats),
      .loadedAt = clock(),
      .damagedOwnFiles = std::move(damagedOwnFiles),
      .calendar = std::move(calendar),
      .alertRules = std::move(alertRules),
  });
}

}  // namespace zorvane::snapshot
