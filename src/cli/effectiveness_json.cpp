/*
 * Converts a snapshot's effectiveness statistics, evidence intervals and skill figures into JSON
 * values for the command line. Each public builder assembles its object from small private
 * builders, one per statistics type, and only reads its input. Optional figures become JSON null,
 * so keys stay present whatever the data, and every list keeps its source order. skillJson and
 * evidenceJson read from the snapshot, while effectivenessJson works on a stats object passed to
 * it directly.
 */
#include "cli/effectiveness_json.h"

#include "snapshot/effectiveness_views.h"

#include <optional>
#include <utility>

namespace zorvane::cli {

using store::Json;

namespace {

// Raw figures sit beside their display texts, so consumers need not format the numbers themselves.
Json _periodJson(const effectiveness::PeriodStats& period) {
  Json out = Json::object();
  out["title"] = period.title;
  out["count"] = period.count;
  out["winRate"] = period.winRate;
  out["avgReturn"] = period.avgReturn;
  out["winText"] = period.winText();
  out["avgText"] = period.avgText();
  out["countText"] = period.countText();
  return out;
}

// Each horizon's return is written whether or not its has flag is set, so readers must check the
// paired flag before using the return.
Json _recordJson(const effectiveness::ShadowHistoryRecord& record) {
  Json out = Json::object();
  out["code"] = record.code;
  out["name"] = record.name;
  out["tradeDate"] = record.tradeDate;
  out["rank"] = record.rank;
  out["score"] = record.score;
  out["t1Return"] = record.t1Return;
  out["hasT1"] = record.hasT1;
  out["t3Return"] = record.t3Return;
  out["hasT3"] = record.hasT3;
  out["t5Return"] = record.t5Return;
  out["hasT5"] = record.hasT5;
  out["t10Return"] = record.t10Return;
  out["hasT10"] = record.hasT10;
  out["scanReasons"] = Json(record.scanReasons);
  out["buyableSummary"] = record.buyableSummary;
  return out;
}

// Absent values become JSON null rather than a missing key, so every object carries the same keys.
Json _optionalNumber(const std::optional<double>& value) {
  return value ? Json(*value) : Json(nullptr);
}

Json _optionalText(const std::optional<std::string>& value) {
  return value ? Json(*value) : Json(nullptr);
}

// The interval members, appended to `out` after whatever names the figure.
void _addInterval(Json& out, const effectiveness::ReturnInterval& interval) {
  // Assigning by key would overwrite a "count" the caller set earlier; callers add only naming
  // keys such as title, label or reason.
  out["count"] = interval.count;
  out["winLow"] = _optionalNumber(interval.winLow);
  out["winHigh"] = _optionalNumber(interval.winHigh);
  out["meanLow"] = _optionalNumber(interval.meanLow);
  out["meanHigh"] = _optionalNumber(interval.meanHigh);
  out["pValue"] = _optionalNumber(interval.pValue);
  out["significance"] = interval.significance;
}

Json _intervalJson(const effectiveness::ReturnInterval& interval) {
  Json out = Json::object();
  _addInterval(out, interval);
  return out;
}

Json _curveRiskJson(const std::optional<effectiveness::CurveRisk>& risk) {
  // No curve risk yields null for the whole object, not an object of nulls.
  if (!risk) return Json(nullptr);
  Json out = Json::object();
  out["days"] = risk->days;
  out["maxDrawdown"] = risk->maxDrawdown;
  // Peak, trough and recovery dates may be absent and become null; best and worst dates are always
  // written as text.
  out["peakDate"] = _optionalText(risk->peakDate);
  out["troughDate"] = _optionalText(risk->troughDate);
  out["recoveredDate"] = _optionalText(risk->recoveredDate);
  out["currentDrawdown"] = risk->currentDrawdown;
  out["positiveDayShare"] = risk->positiveDayShare;
  out["bestDate"] = risk->bestDate;
  out["bestMean"] = risk->bestMean;
  out["worstDate"] = risk->worstDate;
  out["worstMean"] = risk->worstMean;
  out["longestLosingStreak"] = risk->longestLosingStreak;
  return out;
}

Json _decayJson(const effectiveness::EdgeDecay& decay) {
  Json out = Json::object();
  out["recentDays"] = decay.recentDays;
  out["recentStart"] = decay.recentStart;
  out["recentCount"] = decay.recentCount;
  out["recentAvg"] = _optionalNumber(decay.recentAvg);
  out["earlierCount"] = decay.earlierCount;
  out["earlierAvg"] = _optionalNumber(decay.earlierAvg);
  out["diffLow"] = _optionalNumber(decay.diffLow);
  out["diffHigh"] = _optionalNumber(decay.diffHigh);
  out["state"] = decay.state;
  // The state is given both as stored and as display text.
  out["stateText"] = decay.stateText();
  return out;
}

Json _netPeriodJson(const effectiveness::NetPeriod& period) {
  Json out = Json::object();
  // The title appears twice: at the top level and inside "net", both from the same period.
  out["title"] = period.net.title;
  out["net"] = _periodJson(period.net);
  out["netInterval"] = _intervalJson(period.netInterval);
  return out;
}

Json _rankIcJson(const effectiveness::RankIc& ic) {
  Json out = Json::object();
  out["title"] = ic.title;
  out["dates"] = ic.dates;
  out["meanIc"] = _optionalNumber(ic.meanIc);
  // The interval's mean bounds are renamed icLow and icHigh; its win bounds are not written.
  out["icLow"] = _optionalNumber(ic.interval.meanLow);
  out["icHigh"] = _optionalNumber(ic.interval.meanHigh);
  out["icIr"] = _optionalNumber(ic.icIr);
  out["positiveShare"] = _optionalNumber(ic.positiveShare);
  out["pValue"] = _optionalNumber(ic.interval.pValue);
  out["significance"] = ic.interval.significance;
  return out;
}

Json _payoffJson(const effectiveness::Payoff& payoff) {
  Json out = Json::object();
  out["title"] = payoff.title;
  out["wins"] = payoff.wins;
  out["losses"] = payoff.losses;
  out["avgWin"] = _optionalNumber(payoff.avgWin);
  out["avgLoss"] = _optionalNumber(payoff.avgLoss);
  out["payoffRatio"] = _optionalNumber(payoff.payoffRatio);
  out["profitFactor"] = _optionalNumber(payoff.profitFactor);
  out["best"] = _optionalNumber(payoff.best);
  out["worst"] = _optionalNumber(payoff.worst);
  return out;
}

Json _turnoverJson(const effectiveness::ListTurnover& turnover) {
  Json out = Json::object();
  // Share figures may be absent and become null; pairs and latestDate are always written.
  out["pairs"] = turnover.pairs;
  out["avgNewShare"] = _optionalNumber(turnover.avgNewShare);
  out["recentNewShare"] = _optionalNumber(turnover.recentNewShare);
  out["latestNewShare"] = _optionalNumber(turnover.latestNewShare);
  out["latestDate"] = turnover.latestDate;
  return out;
}

}  // namespace

// Without skill figures the result is null; otherwise each list keeps the order of the snapshot's
// skill data.
Json skillJson(const snapshot::DashboardSnapshot& snapshot) {
  const auto& skill = snapshot.skill();
  if (!skill) return Json(nullptr);
  Json netPeriods = Json::array();
  for (const auto& period : skill->netPeriods) netPeriods.push_back(_netPeriodJson(period));
  Json rankIc = Json::array();
  for (const auto& ic : skill->rankIc) rankIc.push_back(_rankIcJson(ic));
  Json payoff = Json::array();
  for (const auto& entry : skill->payoff) payoff.push_back(_payoffJson(entry));
  Json out = Json::object();
  // Arrays are moved in, avoiding a second copy of each built list.
  out["costPct"] = skill->costPct;
  out["netPeriods"] = std::move(netPeriods);
  out["rankIc"] = std::move(rankIc);
  out["payoff"] = std::move(payoff);
  out["turnover"] = _turnoverJson(skill->turnover);
  return out;
}

Json evidenceJson(const snapshot::DashboardSnapshot& snapshot) {
  const auto& stats = snapshot.effectiveness;
  const auto& evidence = stats.evidence;
  Json periods = Json::array();
  // Titles come from the four horizon stats and are paired by index with evidence.periods, so that
  // list must hold at least four entries in the same T1, T3, T5, T10 order.
  const std::array<const effectiveness::PeriodStats*, 4> titled{&stats.t1, &stats.t3, &stats.t5,
                                                                 &stats.t10};
  for (std::size_t i = 0; i < titled.size(); ++i) {
    Json period = Json::object();
    period["title"] = titled[i]->title;
    _addInterval(period, evidence.periods[i]);
    periods.push_back(std::move(period));
  }
  Json layers = Json::array();
  for (const auto& layer : evidence.layers) {
    Json layerJson = Json::object();
    layerJson["label"] = layer.label;
    layerJson["t3"] = _intervalJson(layer.t3);
    layerJson["t10"] = _intervalJson(layer.t10);
    layers.push_back(std::move(layerJson));
  }
  Json groups = Json::array();
  for (const auto& group : evidence.entryGroups) {
    Json groupJson = Json::object();
    groupJson["label"] = group.label;
    // Each entry group carries its plain period stats and, separately, their intervals for T3 and
    // T10.
    groupJson["rows"] = group.rows;
    groupJson["t3"] = _periodJson(group.t3);
    groupJson["t10"] = _periodJson(group.t10);
    groupJson["t3Interval"] = _intervalJson(group.t3Interval);
    groupJson["t10Interval"] = _intervalJson(group.t10Interval);
    groups.push_back(std::move(groupJson));
  }
  Json factors = Json::array();
  const auto insights = snapshot::factorInsights(snapshot);
  const auto intervals = snapshot::factorEvidence(snapshot);
  // Insights and intervals are paired by position; entries beyond the shorter list are dropped.
  for (std::size_t i = 0; i < insights.size() && i < intervals.size(); ++i) {
    Json factor = Json::object();
    factor["reason"] = insights[i].reason;
    _addInterval(factor, intervals[i]);
    factors.push_back(std::move(factor));
  }
  Json out = Json::object();
  out["periods"] = std::move(periods);
  out["layers"] = std::move(layers);
  out["entryGroups"] = std::move(groups);
  out["curveRisk"] = _curveRiskJson(evidence.curveRisk);
  out["decay"] = _decayJson(evidence.decay);
  out["factors"] = std::move(factors);
  return out;
}

// Takes the stats alone rather than a snapshot, so any EffectivenessStats value can be written
// this way.
Json effectivenessJson(const effectiveness::EffectivenessStats& stats) {
  Json curve = Json::array();
  // Equity-curve points keep their order, each as a label and a value.
  for (const auto& point : stats.equityCurve) {
    Json pointJson = Json::object();
    pointJson["label"] = point.label;
    pointJson["value"] = point.value;
    curve.push_back(std::move(pointJson));
  }
  Json layers = Json::array();
  for (const auto& layer : stats.layers) {
    Json layerJson = Json::object();
    layerJson["label"] = layer.label;
    layerJson["t3"] = _periodJson(layer.t3);
    layerJson["t10"] = _periodJson(layer.t10);
    layers.push_back(std::move(layerJson));
  }
  Json records = Json::array();
  // Recent records are written in full through _recordJson, in stored order; an empty list gives
  // [].
  for (const auto& record : stats.recentRecords) {
    records.push_back(_recordJson(record));
  }
  Json out = Json::object();
  out["label"] = stats.label;
  out["generatedAt"] = stats.generatedAt;
  out["sampleCount"] = stats.sampleCount;
  out["closedSampleCount"] = stats.closedSampleCount;
  out["t1"] = _periodJson(stats.t1);
  out["t3"] = _periodJson(stats.t3);
  out["t5"] = _periodJson(stats.t5);
  out["t10"] = _periodJson(stats.t10);
  out["bestRule"] = stats.bestRule;
  out["bestWinRate"] = stats.bestWinRate;
  out["bestAvgReturn"] = stats.bestAvgReturn;
  out["equityCurve"] = std::move(curve);
  out["layers"] = std::move(layers);
  out["recentRecords"] = std::move(records);
  // The formatted sample and best-exit texts come last, computed from the same stats.
  out["sampleText"] = stats.sampleText();
  out["bestExitText"] = stats.bestExitText();
  return out;
}

}  // namespace zorvane::cli
