/*
 * Builds the JSON document of one loaded snapshot: the rows read from the files next to the views
 * derived from them, each row an object keyed by field name. Per-row helpers turn shadow rows,
 * positions, settings, the pipeline and alert rules into objects, while alerts, advice, watchlist,
 * factor insights, health rows and issues are computed by analytics and snapshot functions at
 * serialisation time. Views that judge file age take the given clock. Each tone becomes a colour
 * text of the palette's colour, and the text form pretty-prints the whole object with a final
 * newline.
 */
#include "cli/snapshot_json.h"

#include "analytics/alert_row.h"
#include "analytics/alert_rule_status.h"
#include "analytics/execution_signal.h"
#include "analytics/sell_advice_row.h"
#include "analytics/shadow_signals.h"
#include "analytics/system_health.h"
#include "analytics/watchlist_row.h"
#include "cli/effectiveness_json.h"
#include "screens/kit/palette.h"
#include "snapshot/effectiveness_views.h"
#include "store/text_formats.h"

#include <array>
#include <cstdio>
#include <optional>

namespace zorvane::cli {

namespace {

using store::Json;

// An empty vector gives an empty array, never null.
Json _textList(const std::vector<std::string>& texts) {
  Json list = Json::array();
  for (const auto& text : texts) {
    list.push_back(text);
  }
  return list;
}

// The tone is written as the colour the palette gives it, not as an enum name.
Json _signalJson(const analytics::ExecutionSignal& signal) {
  Json out = Json::object();
  out["label"] = signal.label;
  out["reason"] = signal.reason;
  out["color"] = toneColorText(signal.tone);
  out["entryGapText"] = signal.entryGapText;
  out["invalidGapText"] = signal.invalidGapText;
  out["hasPriceData"] = signal.hasPriceData;
  return out;
}

Json _shadowRowJson(const snapshot::DashboardSnapshot& snapshot, const store::ShadowRow& row) {
  Json out = Json::object();
  out["code"] = row.code;
  out["name"] = row.name;
  out["score"] = row.score;
  out["price"] = row.price;
  out["pctChange"] = row.pctChange;
  out["entryTarget"] = row.entryTarget;
  out["noChaseAbove"] = row.noChaseAbove;
  out["invalidBelow"] = row.invalidBelow;
  out["evidenceLevel"] = row.evidenceLevel;
  out["flags"] = _textList(row.flags);
  out["scanReasons"] = _textList(row.scanReasons);
  // The signal is computed from the row at serialisation time; the row does not store it.
  out["signal"] = _signalJson(analytics::_shadowSignal(row));
  // The history is looked up by the row's code in the snapshot and reduced to a count, the best
  // rank and a summary text.
  const auto history = snapshot::historyForCode(snapshot, row.code);
  Json historyJson = Json::object();
  historyJson["count"] = history.count;
  historyJson["bestRank"] = history.bestRank;
  historyJson["summary"] = history.summary();
  out["history"] = std::move(historyJson);
  return out;
}

Json _positionJson(const store::HoldingRow& row) {
  Json out = Json::object();
  out["code"] = row.code;
  out["name"] = row.name;
  out["side"] = row.side;
  out["buyPrice"] = row.buyPrice;
  out["shares"] = row.shares;
  out["buyDate"] = row.buyDate;
  out["hardStop"] = row.hardStop;
  out["targetPrice"] = row.targetPrice;
  out["note"] = row.note;
  // Display texts sit next to the raw side and shares, so a reader gets both the stored values and
  // the window's wording.
  out["sideLabel"] = row.sideLabel();
  out["shareText"] = row.shareText();
  return out;
}

Json _alertRuleJson(const analytics::AlertRuleStatus& status) {
  const store::AlertRule& rule = status.rule;
  Json out = Json::object();
  out["id"] = rule.id;
  out["code"] = rule.code;
  out["name"] = status.name;
  out["kind"] = std::string(store::alertRuleKindKey(rule.kind));
  out["kindText"] = std::string(store::alertRuleKindLabel(rule.kind));
  // The number as the file spells it (12 stays 12, 12.30 reads 12.3).
  const Json& stored = store::_field(rule.raw, "threshold");
  // When the raw field is missing or is not a number, such as a string, the parsed double is
  // written instead.
  out["threshold"] = stored.is_number() ? stored : Json(rule.threshold);
  out["enabled"] = rule.enabled;
  out["expires"] = rule.expires;
  out["note"] = rule.note;
  out["lastFiredAt"] = rule.lastFiredAt;
  out["met"] = status.met;
  out["state"] = std::string(analytics::alertRuleStateText(status.state));
  return out;
}

// Each account keeps its own watchlist in stored order; the config object copies four values from
// the settings.
Json _settingsJson(const store::AppSettings& settings) {
  Json accounts = Json::array();
  for (const auto& account : settings.accounts) {
    Json watchlist = Json::array();
    for (const auto& item : account.watchlist) {
      Json entry = Json::object();
      entry["code"] = item.code;
      entry["name"] = item.name;
      entry["note"] = item.note;
      watchlist.push_back(std::move(entry));
    }
    Json accountJson = Json::object();
    accountJson["id"] = account.id;
    accountJson["name"] = account.name;
    accountJson["watchlist"] = std::move(watchlist);
    accounts.push_back(std::move(accountJson));
  }
  Json config = Json::object();
  config["tonghuashunAppName"] = settings.config.tonghuashunAppName;
  config["defaultShadowLimit"] = settings.config.defaultShadowLimit;
  config["riskStyle"] = settings.config.riskStyle;
  config["roundTripCostPct"] = settings.config.roundTripCostPct;

  Json out = Json::object();
  out["activeAccountId"] = settings.activeAccountId;
  out["accounts"] = std::move(accounts);
  out["config"] = std::move(config);
  out["disclaimerAcceptedVersion"] = settings.disclaimerAcceptedVersion;
  out["disclaimerAcceptedAt"] = settings.disclaimerAcceptedAt;
  // Computed from the settings, written next to the stored version and time it depends on.
  out["disclaimerAccepted"] = settings.disclaimerAccepted();
  return out;
}

// Each step carries its raw status and elapsed seconds along with the label, colour and elapsed
// text the window shows; the summary and health flag are computed from the whole status.
Json _pipelineJson(const store::PipelineStatus& pipeline) {
  Json steps = Json::array();
  for (const auto& step : pipeline.steps) {
    Json stepJson = Json::object();
    stepJson["name"] = step.name;
    stepJson["status"] = step.status;
    stepJson["elapsedSeconds"] = step.elapsedSeconds;
    stepJson["message"] = step.message;
    stepJson["statusLabel"] = step.statusLabel();
    stepJson["color"] = toneColorText(step.tone());
    stepJson["elapsedText"] = step.elapsedText();
    steps.push_back(std::move(stepJson));
  }
  Json out = Json::object();
  out["status"] = pipeline.status;
  out["currentStep"] = pipeline.currentStep;
  out["finishedAt"] = pipeline.finishedAt;
  out["lastSuccessAt"] = pipeline.lastSuccessAt;
  out["lastError"] = pipeline.lastError;
  out["failedCount"] = pipeline.failedCount;
  out["summary"] = pipeline.summary();
  out["isHealthy"] = pipeline.isHealthy();
  out["steps"] = std::move(steps);
  return out;
}

}  // namespace

// "%08X" pads to eight uppercase hex digits, so 0xFF00 gives "0x0000FF00"; the 11 characters with
// the terminator fit the 16-byte buffer.
std::string colorText(uint32_t argb) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%08X", static_cast<unsigned>(argb));
  return buffer;
}

// The palette's colour for the tone, formatted from its rgba() value.
std::string toneColorText(store::Tone tone) { return colorText(screens::Palette::tone(tone).rgba()); }

Json snapshotJson(const snapshot::DashboardSnapshot& snapshot, const store::Clock& clock) {
  Json out = Json::object();
  out["root"] = snapshot.root;
  out["reportDate"] = snapshot.reportDate;
  out["generatedAt"] = snapshot.generatedAt;
  out["formalGeneratedAt"] = snapshot.formalGeneratedAt;
  // The load time is formatted here, while the report times above are written as the snapshot
  // holds them.
  out["loadedAt"] = store::isoTimeText(snapshot.loadedAt);

  Json shadowRows = Json::array();
  for (const auto& row : snapshot.shadowRows) {
    shadowRows.push_back(_shadowRowJson(snapshot, row));
  }
  out["shadowRows"] = std::move(shadowRows);

  Json positions = Json::array();
  for (const auto& row : snapshot.positions) {
    positions.push_back(_positionJson(row));
  }
  out["positions"] = std::move(positions);
  out["settings"] = _settingsJson(snapshot.settings);
  out["pipeline"] = _pipelineJson(snapshot.pipeline);
  out["effectiveness"] = effectivenessJson(snapshot.effectiveness);

  // The counts are computed from the snapshot, not read from any file.
  out["shadowInEntryCount"] = analytics::shadowInEntryCount(snapshot);
  out["shadowWaitCount"] = analytics::shadowWaitCount(snapshot);
  out["shadowRiskCount"] = analytics::shadowRiskCount(snapshot);

  Json alerts = Json::array();
  for (const auto& alert : analytics::alertRows(snapshot)) {
    Json alertJson = Json::object();
    alertJson["title"] = alert.title;
    alertJson["detail"] = alert.detail;
    alertJson["time"] = alert.time;
    alertJson["color"] = toneColorText(alert.tone);
    alerts.push_back(std::move(alertJson));
  }
  out["alertRows"] = std::move(alerts);

  Json advice = Json::array();
  for (const auto& row : analytics::sellAdviceRows(snapshot)) {
    Json rowJson = Json::object();
    rowJson["code"] = row.code;
    rowJson["name"] = row.name;
    rowJson["currentPrice"] = row.currentPrice;
    rowJson["buyPrice"] = row.buyPrice;
    rowJson["pnlPercent"] = row.pnlPercent;
    rowJson["action"] = row.action;
    rowJson["reason"] = row.reason;
    rowJson["color"] = toneColorText(row.tone);
    advice.push_back(std::move(rowJson));
  }
  out["sellAdviceRows"] = std::move(advice);

  Json watchlist = Json::array();
  for (const auto& row : analytics::watchlistRows(snapshot)) {
    Json rowJson = Json::object();
    rowJson["code"] = row.code;
    rowJson["name"] = row.name;
    rowJson["price"] = row.price;
    rowJson["pctChange"] = row.pctChange;
    // A row without a shadow rank gets an explicit null, so the key is always present.
    rowJson["shadowRank"] = row.shadowRank ? Json(*row.shadowRank) : Json(nullptr);
    rowJson["inShadowPool"] = row.inShadowPool;
    rowJson["rankText"] = row.rankText();
    watchlist.push_back(std::move(rowJson));
  }
  out["watchlistRows"] = std::move(watchlist);

  Json insights = Json::array();
  for (const auto& insight : snapshot::factorInsights(snapshot)) {
    Json insightJson = Json::object();
    insightJson["reason"] = insight.reason;
    insightJson["count"] = insight.count;
    insightJson["winRate"] = insight.winRate;
    insightJson["avgReturn"] = insight.avgReturn;
    insightJson["suggestion"] = insight.suggestion;
    insights.push_back(std::move(insightJson));
  }
  out["factorInsights"] = std::move(insights);
  out["strategyVersion"] = snapshot::strategyVersion(snapshot);

  const auto generated = analytics::dataGeneratedAt(snapshot);
  // Null when no generation time can be derived from the snapshot.
  out["dataGeneratedAt"] = generated ? Json(store::isoTimeText(*generated)) : Json(nullptr);
  out["displayDataTime"] = analytics::displayDataTime(snapshot);
  out["reportAgeLabel"] = analytics::reportAgeLabel(snapshot);
  out["reportStale"] = analytics::reportStale(snapshot);
  out["marketState"] = analytics::marketState(snapshot);

  Json health = Json::array();
  for (const auto& row : analytics::dataSourceHealthRows(snapshot)) {
    Json rowJson = Json::object();
    rowJson["label"] = row.label;
    rowJson["path"] = row.path;
    rowJson["exists"] = row.exists;
    rowJson["optional"] = row.optional;
    rowJson["modifiedText"] = row.modifiedText();
    // Staleness, label and colour all take the clock, so with --now the ages are judged at that
    // fixed time.
    rowJson["stale"] = row.stale(clock);
    rowJson["statusLabel"] = row.statusLabel(clock);
    rowJson["color"] = toneColorText(row.tone(clock));
    health.push_back(std::move(rowJson));
  }
  out["dataSourceHealthRows"] = std::move(health);

  Json issues = Json::array();
  for (const auto& issue : analytics::systemIssues(snapshot)) {
    Json issueJson = Json::object();
    issueJson["level"] = std::string(analytics::issueLevelName(issue.level));
    issueJson["title"] = issue.title;
    issueJson["detail"] = issue.detail;
    issues.push_back(std::move(issueJson));
  }
  out["systemIssues"] = std::move(issues);
  // Both come from the functions declared in effectiveness_json.h.
  out["evidence"] = evidenceJson(snapshot);
  out["skill"] = skillJson(snapshot);
  // The exchange calendar as the day of the load sees it (todayClosed whether or not it is on).
  const std::string today = store::_dateText(snapshot.loadedAt);
  // The day comes from the snapshot's load time, not from the clock, so both calendar answers
  // match the moment the files were read.
  Json calendar = Json::object();
  calendar["enabled"] = snapshot.calendar.enabled;
  calendar["coversUntil"] = snapshot.calendar.coversUntil;
  calendar["todayClosed"] = snapshot.calendar.isClosed(today);
  calendar["nextTradingDay"] = snapshot.calendar.nextTradingDay(today);
  out["tradingCalendar"] = std::move(calendar);
  Json rules = Json::array();
  // Each rule is written with whether it is met and its state, as computed for this snapshot.
  for (const auto& status : analytics::alertRuleStatuses(snapshot)) {
    rules.push_back(_alertRuleJson(status));
  }
  out["alertRules"] = std::move(rules);
  return out;
}

std::string snapshotJsonText(const snapshot::DashboardSnapshot& snapshot, const store::Clock& clock) {
  // nlohmann writes non-finite numbers as null; invalid UTF-8 (only possible in a root given on
  // the command line) is replaced rather than failing the whole document.
  return snapshotJson(snapshot, clock).dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace zorvane::cli
