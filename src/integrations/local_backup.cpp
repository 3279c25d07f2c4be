/*
 * Builds the two JSON documents of the settings page's file tools from a dashboard snapshot and
 * writes each to a new, time-stamped file. `_createLocalBackup` and `_exportTuningProposalFile`
 * follow one path: make their folder under the project's layout, name the file from the clock's
 * time through `_fileTimeStamp`, build the document with `backupDocument` or
 * `tuningProposalDocument`, and hand it to `store::writeJsonFile` through `_writeNewFile`. The two
 * document builders only read the snapshot and take the time as a value, so they can be called on
 * their own with a fixed time.
 */
#include "integrations/local_backup.h"

#include "integrations/app_version.h"
#include "snapshot/dashboard_snapshot.h"
#include "snapshot/effectiveness_views.h"
#include "store/json_file.h"
#include "store/project_layout.h"
#include "store/text_formats.h"

#include <filesystem>

namespace zorvane::integrations {

namespace {

// A clock that returns `t` on every call, so every serializer given it sees one and the same
// instant however often it asks.
store::Clock _fixedClock(store::TimePoint t) {
  return [t] { return t; };
}

std::string _appVersion() { return std::string(kAppVersion); }

// Writes `document` under `name` in `directory`, replacing a file of that name.
std::string _writeNewFile(const std::string& root, const std::string& directory,
                          const std::string& name, const store::Json& document) {
  const std::string path = directory + "/" + name;
  store::writeJsonFile(path, document, {.linksWithin = root});
  return path;
}

}  // namespace

std::string _fileTimeStamp(store::TimePoint t) {
  std::string stamp;
  // Each character of the ISO text is copied in order except ':', and '.' turns into '-'; the
  // stamp keeps the ISO text's order of fields.
  for (const char c : store::isoTimeText(t)) {
    if (c == ':') {
      continue;
    }
    stamp.push_back(c == '.' ? '-' : c);
  }
  return stamp;
}

store::Json backupDocument(const snapshot::DashboardSnapshot& snapshot, store::TimePoint createdAt) {
  const store::Clock clock = _fixedClock(createdAt);
  store::Json positions = store::Json::array();
  // Positions keep the snapshot's order, one entry per holding row.
  for (const store::HoldingRow& row : snapshot.positions) {
    positions.push_back(row.toJsonPreservingRaw(clock));
  }
  const effectiveness::EffectivenessStats& stats = snapshot.effectiveness;
  // Only the overall scope label, sample count and the four horizons' win rates go into the
  // backup, unlike the tuning proposal, which carries each horizon's full JSON.
  store::Json summary = store::Json::object();
  summary["scope"] = stats.label;
  summary["sample_count"] = stats.sampleCount;
  summary["t1_win_rate"] = stats.t1.winRate;
  summary["t3_win_rate"] = stats.t3.winRate;
  summary["t5_win_rate"] = stats.t5.winRate;
  summary["t10_win_rate"] = stats.t10.winRate;

  store::Json document = store::Json::object();
  document["app_version"] = _appVersion();
  document["created_at"] = store::isoTimeText(createdAt);
  document["settings"] = snapshot.settings.toJson(clock);
  document["positions"] = std::move(positions);
  document["shadow_date"] = snapshot.reportDate;
  document["effectiveness"] = std::move(summary);
  return document;
}

store::Json tuningProposalDocument(const snapshot::DashboardSnapshot& snapshot,
                                   store::TimePoint generatedAt) {
  const effectiveness::EffectivenessStats& stats = snapshot.effectiveness;
  store::Json top10 = store::Json::object();
  top10["sample_count"] = stats.sampleCount;
  top10["t1"] = stats.t1.toJson();
  top10["t3"] = stats.t3.toJson();
  top10["t5"] = stats.t5.toJson();
  top10["t10"] = stats.t10.toJson();

  store::Json layers = store::Json::array();
  // Each layer keeps only its label and its T+3 and T+10 stats.
  for (const effectiveness::LayerStats& layer : stats.layers) {
    store::Json entry = store::Json::object();
    entry["label"] = layer.label;
    entry["t3"] = layer.t3.toJson();
    entry["t10"] = layer.t10.toJson();
    layers.push_back(std::move(entry));
  }

  store::Json insights = store::Json::array();
  // Evidence and insights are matched by position, so both lists must come from this snapshot in
  // the same order; with 3 insights and 2 intervals, the third entry gets the fallback
  // significance text.
  const auto intervals = snapshot::factorEvidence(snapshot);
  const auto factors = snapshot::factorInsights(snapshot);
  for (std::size_t i = 0; i < factors.size(); ++i) {
    const effectiveness::FactorInsight& insight = factors[i];
    store::Json entry = store::Json::object();
    entry["label"] = insight.reason;
    entry["sample_count"] = insight.count;
    entry["win_rate"] = insight.winRate;
    entry["avg_return"] = insight.avgReturn;
    entry["suggestion"] = insight.suggestion;
    // Whether the suggestion stands beyond chance (the reasons judged together).
    entry["significance"] = i < intervals.size() ? intervals[i].significance : std::string("样本不足");
    insights.push_back(std::move(entry));
  }

  store::Json document = store::Json::object();
  document["app_version"] = _appVersion();
  document["generated_at"] = store::isoTimeText(generatedAt);
  document["strategy_version"] = snapshot::strategyVersion(snapshot);
  document["shadow_date"] = snapshot.reportDate;
  document["top10"] = std::move(top10);
  document["layers"] = std::move(layers);
  document["factor_insights"] = std::move(insights);
  return document;
}

std::string _createLocalBackup(const snapshot::DashboardSnapshot& snapshot,
                               const store::Clock& clock) {
  const std::string directory = store::ProjectLayout(snapshot.root).backupsDir();
  std::filesystem::create_directories(std::filesystem::path(directory));
  // `clock()` is called twice, once for the name and once for the document's time: with a fixed
  // clock they match, with the system clock they can differ by the time between the calls.
  const std::string name = "zorvane_backup_" + _fileTimeStamp(clock()) + ".json";
  return _writeNewFile(snapshot.root, directory, name, backupDocument(snapshot, clock()));
}

std::string _exportTuningProposalFile(const snapshot::DashboardSnapshot& snapshot,
                                      const store::Clock& clock) {
  const std::string directory = store::ProjectLayout(snapshot.root).exportsDir();
  std::filesystem::create_directories(std::filesystem::path(directory));
  const std::string name = "strategy_tuning_proposal_" + _fileTimeStamp(clock()) + ".json";
  return _writeNewFile(snapshot.root, directory, name, tuningProposalDocument(snapshot, clock()));
}

}  // namespace zorvane::integrations
