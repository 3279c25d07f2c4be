/*
 * Tests the snapshot command by writing report, position, account, pipeline, history and rule
 * files under a fresh temporary root, running it with a fixed `--now`, and checking the JSON it
 * prints. Because the JSON is ordered, key lists are compared in order, which pins the schema's
 * field order as well as its contents. Derived fields are checked against numbers traced from the
 * fixtures: signal labels, alerts, report age, market state, skill statistics, calendar state and
 * rule states. Exit codes split success (0), load failure (1) and argument errors (2). Two
 * helpers, colour text and the `--now` parser, are tested directly.
 */
#include "cli/snapshot_command.h"
#include "cli/snapshot_json.h"

#include "store/text_formats.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace zorvane::cli {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Each test gets its own empty folder, named by process id and test name, so tests and parallel
// runs never share files.
class SnapshotCommandTest : public ::testing::Test {
 protected:
  // Clears any leftover folder from an earlier run before recreating it.
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("zorvane-cli-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  // Creates missing parent folders and writes the bytes as given, so an empty or truncated file
  // reaches the loader exactly as written.
  void write(const std::string& relative, const std::string& text) {
    const fs::path path = root_ / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }

  // Captures both streams into members so assertions can inspect them. Each call overwrites what
  // the previous call captured.
  int run(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int code = runSnapshotCommand(args, out, err);
    out_ = out.str();
    err_ = err.str();
    return code;
  }

  fs::path root_;
  std::string out_;
  std::string err_;
};

// Because ordered_json keeps insertion order, this list reflects the order the command wrote its
// keys in.
std::vector<std::string> keys(const Json& object) {
  std::vector<std::string> out;
  for (const auto& [key, value] : object.items()) out.push_back(key);
  return out;
}

TEST_F(SnapshotCommandTest, PrintsEveryViewInSchemaOrder) {
  write("reports/latest/market_scan_shadow.json", R"({
    "date": "2026-05-08", "generated_at": "2026-05-08 09:50:00",
    "top_rows": [
      {"code": "600519", "name": "贵州茅台", "shadow_rank_score": 91.5, "price": 10,
       "pct_chg": 1.5, "shadow_entry_plan": {"entry_target": 10, "no_chase_above": 10.5,
       "invalid_below": 9.3}, "evidence_quality": {"level": "high"},
       "anomaly_guard": {"flags": ["接近涨停"]}, "scan_reasons": ["放量突破"]},
      {"code": "000001", "price": "NaN", "shadow_entry_plan": {"entry_target": 10}}
    ]})");
  write("data-cache/manual-trading/manual_positions.json", R"({"positions": [
      {"code": "600519", "name": "贵州茅台", "buy_price": 10.6, "shares": 1500.5,
       "hard_stop": 10.2}]})");
  write("data-cache/app/user_accounts.json", R"({"active_account_id": "x",
      "accounts": [{"id": "main", "name": "主账号", "watchlist": [{"code": "600519"},
      {"code": "300750", "name": "宁德时代", "note": "等回调"}]}]})");
  write("reports/latest/pipeline_status.json", R"({"status": "ok", "steps": [
      {"name": "影子评分", "status": "ok", "elapsed_seconds": 12.34}]})");

  // Both the report time and the position alert are judged against this fixed instant.
  ASSERT_EQ(run({"--root", root_.string(), "--now", "2026-05-08T10:15:30"}), 0) << err_;
  EXPECT_TRUE(err_.empty());
  ASSERT_FALSE(out_.empty());
  // The printed document ends with a newline.
  EXPECT_EQ(out_.back(), '\n');
  const Json doc = Json::parse(out_);

  EXPECT_EQ(keys(doc), (std::vector<std::string>{"root",
                                                 "reportDate",
                                                 "generatedAt",
                                                 "formalGeneratedAt",
                                                 "loadedAt",
                                                 "shadowRows",
                                                 "positions",
                                                 "settings",
                                                 "pipeline",
                                                 "effectiveness",
                                                 "shadowInEntryCount",
                                                 "shadowWaitCount",
                                                 "shadowRiskCount",
                                                 "alertRows",
                                                 "sellAdviceRows",
                                                 "watchlistRows",
                                                 "factorInsights",
                                                 "strategyVersion",
                                                 "dataGeneratedAt",
                                                 "displayDataTime",
                                                 "reportAgeLabel",
                                                 "reportStale",
                                                 "marketState",
                                                 "dataSourceHealthRows",
                                                 "systemIssues",
                                                 "evidence",
                                                 "skill",
                                                 "tradingCalendar",
                                                 "alertRules"}));
  EXPECT_EQ(doc["root"], root_.string());
  // The loaded-at time is the `--now` value, printed with milliseconds.
  EXPECT_EQ(doc["loadedAt"], "2026-05-08T10:15:30.000");
  EXPECT_EQ(doc["formalGeneratedAt"], "-");

  const Json& row = doc["shadowRows"][0];
  EXPECT_EQ(keys(row),
            (std::vector<std::string>{"code", "name", "score", "price", "pctChange", "entryTarget",
                                      "noChaseAbove", "invalidBelow", "evidenceLevel", "flags",
                                      "scanReasons", "signal", "history"}));
  // A score written as 91.5 comes out as a floating-point JSON number.
  EXPECT_TRUE(row["score"].is_number_float());
  // The price of 10 equals the entry target of 10, and that gives this label and the colour text
  // below.
  EXPECT_EQ(row["signal"]["label"], "买点内");
  EXPECT_EQ(row["signal"]["color"], "0xFFD92D2D");
  EXPECT_EQ(keys(row["signal"]),
            (std::vector<std::string>{"label", "reason", "color", "entryGapText", "invalidGapText",
                                      "hasPriceData"}));
  EXPECT_EQ(keys(row["history"]), (std::vector<std::string>{"count", "bestRank", "summary"}));
  // With no recommendation history, the row's history summary is the placeholder text.
  EXPECT_EQ(row["history"]["summary"], "暂无历史闭合记录");
  // A price spelled "NaN" cannot be a JSON number: it is written as null.
  EXPECT_TRUE(doc["shadowRows"][1]["price"].is_null());

  const Json& position = doc["positions"][0];
  EXPECT_EQ(keys(position), (std::vector<std::string>{"code", "name", "side", "buyPrice", "shares",
                                                      "buyDate", "hardStop", "targetPrice", "note",
                                                      "sideLabel", "shareText"}));
  // A fractional share count is rounded for display: 1500.5 shares show as 1501.
  EXPECT_EQ(position["shareText"], "数量 1501");
  // The position gives no side, and its side label comes out as the holding label.
  EXPECT_EQ(position["sideLabel"], "持有");

  const Json& settings = doc["settings"];
  EXPECT_EQ(keys(settings),
            (std::vector<std::string>{"activeAccountId", "accounts", "config",
                                      "disclaimerAcceptedVersion", "disclaimerAcceptedAt",
                                      "disclaimerAccepted"}));
  // The active id "x" matches no account, so the active account falls back to "main", the only
  // one.
  EXPECT_EQ(settings["activeAccountId"], "main");
  EXPECT_EQ(keys(settings["config"]),
            (std::vector<std::string>{"tonghuashunAppName", "defaultShadowLimit", "riskStyle",
                                      "roundTripCostPct"}));
  // A watchlist entry that has only a code gets "-" as its name and an empty note.
  EXPECT_EQ(settings["accounts"][0]["watchlist"][0],
            (Json{{"code", "600519"}, {"name", "-"}, {"note", ""}}));

  const Json& pipeline = doc["pipeline"];
  EXPECT_EQ(keys(pipeline), (std::vector<std::string>{"status", "currentStep", "finishedAt",
                                                      "lastSuccessAt", "lastError", "failedCount",
                                                      "summary", "isHealthy", "steps"}));
  // 12.34 seconds is shown with one decimal as "12.3s".
  EXPECT_EQ(pipeline["steps"][0]["elapsedText"], "12.3s");
  EXPECT_EQ(pipeline["steps"][0]["color"], "0xFFD92D2D");

  const Json& stats = doc["effectiveness"];
  EXPECT_EQ(keys(stats), (std::vector<std::string>{
                             "label", "generatedAt", "sampleCount", "closedSampleCount", "t1", "t3",
                             "t5", "t10", "bestRule", "bestWinRate", "bestAvgReturn", "equityCurve",
                             "layers", "recentRecords", "sampleText", "bestExitText"}));
  EXPECT_EQ(keys(stats["t1"]), (std::vector<std::string>{"title", "count", "winRate", "avgReturn",
                                                         "winText", "avgText", "countText"}));
  // Without a history file, the statistics carry this overall label rather than the Top10 one the
  // demo shows.
  EXPECT_EQ(stats["label"], "影子总体");

  // Counts over the two fixture rows; the first row is in its buy zone.
  EXPECT_EQ(doc["shadowInEntryCount"], 1);
  EXPECT_EQ(doc["shadowRiskCount"], 1);

  ASSERT_GE(doc["alertRows"].size(), 1u);
  EXPECT_EQ(keys(doc["alertRows"][0]),
            (std::vector<std::string>{"title", "detail", "time", "color"}));
  // The pool price of 10 is below the position's hard stop of 10.2, so an alert is raised. Its
  // time is the clock part of `--now`.
  EXPECT_EQ(doc["alertRows"][0]["title"], "贵州茅台 跌破硬止损");
  EXPECT_EQ(doc["alertRows"][0]["time"], "10:15:30");

  ASSERT_EQ(doc["sellAdviceRows"].size(), 1u);
  EXPECT_EQ(keys(doc["sellAdviceRows"][0]),
            (std::vector<std::string>{"code", "name", "currentPrice", "buyPrice", "pnlPercent",
                                      "action", "reason", "color"}));
  // The same breach makes the sell advice a stop-loss action.
  EXPECT_EQ(doc["sellAdviceRows"][0]["action"], "执行止损");

  const Json& watch = doc["watchlistRows"];
  ASSERT_EQ(watch.size(), 2u);
  EXPECT_EQ(keys(watch[0]), (std::vector<std::string>{"code", "name", "price", "pctChange",
                                                      "shadowRank", "inShadowPool", "rankText"}));
  // 600519 is the first pool row, so its rank is 1 and its text is "600519 · #1". 300750 is not in
  // the pool and gets a null rank.
  EXPECT_EQ(watch[0]["shadowRank"], 1);
  EXPECT_EQ(watch[0]["rankText"], "600519 · #1");
  EXPECT_TRUE(watch[1]["shadowRank"].is_null());

  EXPECT_EQ(doc["strategyVersion"].get<std::string>().rfind("shadow-", 0), 0u);
  EXPECT_EQ(doc["dataGeneratedAt"], "2026-05-08T09:50:00.000");
  EXPECT_EQ(doc["displayDataTime"], "2026-05-08 09:50");
  // Report at 09:50:00 and now at 10:15:30 gives 25 minutes 30 seconds, shown as whole minutes:
  // "25分钟前".
  EXPECT_EQ(doc["reportAgeLabel"], "25分钟前");
  EXPECT_EQ(doc["reportStale"], false);
  // 10:15 on Friday 2026-05-08 falls in trading hours.
  EXPECT_EQ(doc["marketState"], "A股开盘中");

  // Seven data sources are always listed; the second one, which the fixture never writes, shows
  // the missing label.
  ASSERT_EQ(doc["dataSourceHealthRows"].size(), 7u);
  EXPECT_EQ(keys(doc["dataSourceHealthRows"][0]),
            (std::vector<std::string>{"label", "path", "exists", "optional", "modifiedText",
                                      "stale", "statusLabel", "color"}));
  EXPECT_EQ(doc["dataSourceHealthRows"][1]["statusLabel"], "缺失");

  const Json& issues = doc["systemIssues"];
  ASSERT_EQ(issues.size(), 1u);
  // The only issue is the warning that no closed review samples exist, because
  // recommendations.jsonl was not written.
  EXPECT_EQ(issues[0], (Json{{"level", "warning"},
                             {"title", "复盘样本为空"},
                             {"detail", "recommendations.jsonl 暂无可用闭合样本。"}}));
}

// Two dates of five Top10 rows: ranks in return order, then against it; three new codes.
TEST_F(SnapshotCommandTest, SkillFiguresAndTheCost) {
  // A report with a date but no rows, and a cost given as a string, which must still be read as
  // the number 0.5.
  write("reports/latest/market_scan_shadow.json", R"({"date": "2026-05-08"})");
  write("data-cache/app/user_accounts.json",
        R"({"accounts": [{"id": "main"}], "config": {"round_trip_cost_pct": "0.5"}})");
  ASSERT_EQ(run({"--root", root_.string(), "--now", "2026-05-08T10:15:30"}), 0) << err_;
  // Without a history the statistics come from the summary report: no skill figures.
  EXPECT_TRUE(Json::parse(out_)["skill"].is_null());

  std::string history;
  // On 05-05, codes A and B repeat from 05-04 and F, G and H are new, so 3 of 5 are new: 60% in
  // the turnover figures.
  const char* codes[2][5] = {{"A", "B", "C", "D", "E"}, {"A", "B", "F", "G", "H"}};
  for (int day = 0; day < 2; ++day) {
    for (int rank = 1; rank <= 5; ++rank) {
      // Day 0 gives returns 5,4,3,2,1 by rank 1..5, so rank agrees with return (IC +1). Day 1
      // gives 1..5, which reverses it (IC −1). Only 1-day outcomes are written.
      const int value = day == 0 ? 6 - rank : rank;
      history += std::string(R"({"trade_date": "2026-05-0)") + std::to_string(4 + day) +
                 R"(", "rank": )" + std::to_string(rank) + R"(, "code": ")" + codes[day][rank - 1] +
                 R"(", "outcomes": {"1d": {"return_pct": )" + std::to_string(value) + "}}}\n";
    }
  }
  write("data-cache/market-scan-shadow/recommendations.jsonl", history);
  ASSERT_EQ(run({"--root", root_.string(), "--now", "2026-05-08T10:15:30"}), 0) << err_;
  const Json doc = Json::parse(out_);
  EXPECT_EQ(doc["settings"]["config"]["roundTripCostPct"], 0.5);

  const Json& skill = doc["skill"];
  EXPECT_EQ(keys(skill), (std::vector<std::string>{"costPct", "netPeriods", "rankIc", "payoff",
                                                   "turnover"}));
  EXPECT_EQ(skill["costPct"], 0.5);
  ASSERT_EQ(skill["netPeriods"].size(), 4u);
  const Json& net = skill["netPeriods"][0];
  EXPECT_EQ(keys(net), (std::vector<std::string>{"title", "net", "netInterval"}));
  EXPECT_EQ(net["title"], "T+1");
  // The objects the snapshot writes for a period and an interval elsewhere.
  EXPECT_EQ(keys(net["net"]), keys(doc["effectiveness"]["t1"]));
  EXPECT_EQ(keys(net["netInterval"]), keys(doc["evidence"]["layers"][0]["t3"]));
  // Ten 1-day samples with a gross mean of 3, minus the 0.5 cost, give 2.5. The smallest net
  // return is 1 − 0.5 = 0.5, so all ten win.
  EXPECT_EQ(net["net"]["count"], 10);
  EXPECT_EQ(net["net"]["winRate"], 100.0);
  EXPECT_EQ(net["net"]["avgReturn"], 2.5);
  EXPECT_EQ(net["netInterval"]["count"], 10);
  EXPECT_EQ(skill["netPeriods"][3]["title"], "T+10");
  // No sample has a 10-day outcome, so that period's count is zero.
  EXPECT_EQ(skill["netPeriods"][3]["net"]["count"], 0);

  ASSERT_EQ(skill["rankIc"].size(), 4u);
  const Json& ic = skill["rankIc"][0];
  EXPECT_EQ(keys(ic), (std::vector<std::string>{"title", "dates", "meanIc", "icLow", "icHigh",
                                                "icIr", "positiveShare", "pValue",
                                                "significance"}));
  EXPECT_EQ(ic["dates"], 2);
  // The mean of +1 and −1 is 0. Their sample standard deviation is √2, and dividing by √2 dates
  // gives a standard error of 1, so the 95% bounds are ±1.96.
  EXPECT_EQ(ic["meanIc"], 0.0);
  EXPECT_NEAR(ic["icLow"].get<double>(), -1.959963984540054, 1e-12);
  EXPECT_NEAR(ic["icHigh"].get<double>(), 1.959963984540054, 1e-12);
  EXPECT_EQ(ic["icIr"], 0.0);
  EXPECT_EQ(ic["positiveShare"], 50.0);
  EXPECT_EQ(ic["pValue"], 1.0);
  // Two dates are too few, so the significance label says the sample is insufficient.
  EXPECT_EQ(ic["significance"], "样本不足");
  const Json& noDates = skill["rankIc"][1];
  EXPECT_EQ(noDates["title"], "T+3");
  EXPECT_EQ(noDates["dates"], 0);
  // A period with no dates leaves every numeric IC field null rather than zero.
  for (const char* key : {"meanIc", "icLow", "icHigh", "icIr", "positiveShare", "pValue"}) {
    EXPECT_TRUE(noDates[key].is_null()) << key;
  }

  ASSERT_EQ(skill["payoff"].size(), 4u);
  // Payoff uses gross returns: wins average 3, not 2.5. With no losses, the loss average and both
  // ratios are null. The best and worst returns are 5 and 1.
  EXPECT_EQ(skill["payoff"][0], (Json{{"title", "T+1"}, {"wins", 10}, {"losses", 0},
                                      {"avgWin", 3.0}, {"avgLoss", nullptr},
                                      {"payoffRatio", nullptr}, {"profitFactor", nullptr},
                                      {"best", 5.0}, {"worst", 1.0}}));
  // One pair of consecutive dates gives one turnover figure, so the average, recent and latest
  // shares are all 60%, dated at the later day.
  EXPECT_EQ(skill["turnover"], (Json{{"pairs", 1}, {"avgNewShare", 60.0},
                                     {"recentNewShare", 60.0}, {"latestNewShare", 60.0},
                                     {"latestDate", "2026-05-05"}}));
}

TEST_F(SnapshotCommandTest, WithoutAnyReportTimeDataGeneratedAtIsNull) {
  // A report that is a bare array carries no date or time, so nothing gives a report time.
  write("reports/latest/market_scan_shadow.json", "[]");
  ASSERT_EQ(run({"--root=" + root_.string(), "--now=2026-05-09T16:00:00"}), 0) << err_;
  const Json doc = Json::parse(out_);
  EXPECT_TRUE(doc["dataGeneratedAt"].is_null());
  EXPECT_EQ(doc["reportDate"], "-");
  EXPECT_EQ(doc["reportAgeLabel"], "报告时间未知");
  // At 16:00 the market state is closed.
  EXPECT_EQ(doc["marketState"], "A股休市");
  EXPECT_TRUE(doc["shadowRows"].empty());
  EXPECT_EQ(doc["systemIssues"][0]["title"], "影子池为空");
}

TEST_F(SnapshotCommandTest, TheExchangeCalendarWhenOnAndOff) {
  write("reports/latest/market_scan_shadow.json", "[]");
  const auto snapshotAt = [&](const std::string& now) {
    EXPECT_EQ(run({"--root", root_.string(), "--now", now}), 0) << err_;
    return Json::parse(out_);
  };
  // Off (the default): the clock alone; the closure is still reported for the day.
  Json doc = snapshotAt("2026-10-05T10:00:00");
  EXPECT_EQ(doc["marketState"], "A股开盘中");
  // With the calendar off, Monday 2026-10-05 still reads as open by the clock alone, yet the
  // closure and the next trading day are still reported.
  EXPECT_EQ(doc["tradingCalendar"], (Json{{"enabled", false}, {"coversUntil", "2026-12-31"},
                                          {"todayClosed", true}, {"nextTradingDay", "2026-10-08"}}));

  write("data-cache/app/user_accounts.json",
        R"({"accounts": [{"id": "main"}], "config": {"trading_calendar": true}})");
  struct Case {
    const char* now;
    const char* market;
    bool todayClosed;
    const char* next;
  };
  // With the calendar on: a listed closure, Saturday 10-10 (next is Monday 10-12), and Friday
  // 10-09 around the midday break. 12:59:59 is still in the break and 13:00:00 is open.
  for (const Case& c : {Case{"2026-10-05T10:00:00", "A股休市", true, "2026-10-08"},
                        Case{"2026-10-10T10:00:00", "A股休市", true, "2026-10-12"},
                        Case{"2026-10-09T11:31:00", "午间休市", false, "2026-10-12"},
                        Case{"2026-10-09T12:59:59", "午间休市", false, "2026-10-12"},
                        Case{"2026-10-09T13:00:00", "A股开盘中", false, "2026-10-12"}}) {
    doc = snapshotAt(c.now);
    EXPECT_EQ(doc["marketState"], c.market) << c.now;
    EXPECT_EQ(doc["tradingCalendar"]["enabled"], true);
    EXPECT_EQ(doc["tradingCalendar"]["todayClosed"], c.todayClosed) << c.now;
    EXPECT_EQ(doc["tradingCalendar"]["nextTradingDay"], c.next) << c.now;
  }
  // A day past the coverage: weekdays count as trading days, with a warning.
  doc = snapshotAt("2027-01-04T10:00:00");
  EXPECT_EQ(doc["marketState"], "A股开盘中");
  const Json& last = doc["systemIssues"].back();
  EXPECT_EQ(last["level"], "warning");
  EXPECT_EQ(last["title"], "休市日历未覆盖今日");
  EXPECT_EQ(last["detail"], "日历覆盖到 2026-12-31，请在 data-cache/app/trading_calendar.json 补充休市日。");
}

// The trader's own rules in file order, each judged on the pool's quote and the load's day; a
// rule the reader cannot use is left out and named among the system issues.
TEST_F(SnapshotCommandTest, AlertRulesInFileOrderWithTheirStates) {
  // The pool quotes 600519 at 10 with a −2.5% day, and 000001 with a price that is not a number.
  write("reports/latest/market_scan_shadow.json", R"({"date": "2026-05-08", "top_rows": [
      {"code": "600519", "name": "贵州茅台", "price": 10, "pct_chg": -2.5},
      {"code": "000001", "price": "NaN"}]})");
  write("data-cache/app/user_accounts.json", R"({"accounts": [{"id": "main",
      "watchlist": [{"code": "300750", "name": "宁德时代"}]}]})");
  write("data-cache/app/alert_rules.json", R"({"rules": [
      {"id": "r1", "code": "600519", "kind": "price_above", "threshold": 9.5, "note": "突破"},
      {"id": "r2", "code": "600519", "name": "茅台", "kind": "change_above", "threshold": 2,
       "last_fired_at": "2026-05-07T10:00:00"},
      {"id": "r6", "code": "600519", "kind": "bogus", "threshold": 1},
      {"id": "r3", "code": "000001", "kind": "price_below", "threshold": 12},
      {"id": "r4", "code": "300750", "kind": "price_above", "threshold": 100, "enabled": false},
      {"id": "r5", "code": "600519", "kind": "change_below", "threshold": 2.5, "expires": "2026-05-07"}]})");
  // Rules are judged on 2026-05-08, one day after r5's expiry date.
  ASSERT_EQ(run({"--root", root_.string(), "--now", "2026-05-08T10:15:30"}), 0) << err_;
  const Json doc = Json::parse(out_);
  const Json& rules = doc["alertRules"];
  ASSERT_EQ(rules.size(), 5u);
  // r1: the price of 10 is above 9.5, so the rule is met. It has no name of its own and takes the
  // pool's name; missing fields come back as empty strings and enabled as true.
  EXPECT_EQ(rules[0], Json::parse(R"({"id": "r1", "code": "600519", "name": "贵州茅台",
      "kind": "price_above", "kindText": "价格上穿", "threshold": 9.5, "enabled": true, "expires": "",
      "note": "突破", "lastFiredAt": "", "met": true, "state": "已满足"})"));
  struct Expected {
    const char* id;
    const char* name;
    const char* kindText;
    const char* threshold;  // as the document prints it
    bool met;
    const char* state;
  };
  // r6 has an unknown kind and is dropped, so r2 through r5 follow at positions 1 to 4. r2 keeps
  // its own name and is not met at −2.5% against +2. r3 has no usable quote. r4 is disabled and
  // named from the watchlist. r5 is met at exactly −2.5% but has expired.
  const Expected expected[] = {
      {"r2", "茅台", "涨幅达到", "2", false, "未触发"},
      {"r3", "", "价格下穿", "12", false, "无行情"},
      {"r4", "宁德时代", "价格上穿", "100", false, "已停用"},
      {"r5", "贵州茅台", "跌幅达到", "2.5", true, "已过期"},
  };
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const Json& rule = rules[i + 1];
    const Expected& e = expected[i];
    EXPECT_EQ(rule["id"], e.id);
    EXPECT_EQ(rule["name"], e.name) << e.id;
    EXPECT_EQ(rule["kindText"], e.kindText) << e.id;
    // Compares the dumped number, so a whole-number threshold prints with no fraction.
    EXPECT_EQ(rule["threshold"].dump(), e.threshold) << e.id;
    EXPECT_EQ(rule["met"], e.met) << e.id;
    EXPECT_EQ(rule["state"], e.state) << e.id;
  }
  EXPECT_EQ(rules[1]["lastFiredAt"], "2026-05-07T10:00:00");
  // r5 sits at index 4 because the dropped r6 shifted it forward.
  EXPECT_EQ(rules[4]["expires"], "2026-05-07");

  bool named = false;
  for (const Json& issue : doc["systemIssues"]) {
    if (issue["title"] == "提醒规则有误") {
      named = true;
      EXPECT_EQ(issue["level"], "warning");
      // The skipped rule is counted in the warning, and the other rules still apply.
      EXPECT_EQ(issue["detail"], "alert_rules.json 中有 1 条提醒无法读取，已跳过；其余提醒照常生效。");
    }
  }
  EXPECT_TRUE(named);
}

// A rules file that cannot be read fails nothing: no rules, the damage among the issues, the
// file left as it is.
TEST_F(SnapshotCommandTest, ADamagedRulesFileIsReportedAndLeftAlone) {
  write("reports/latest/market_scan_shadow.json", R"({"top_rows": [{"code": "600519", "price": 10}]})");
  // A rules file cut off mid-array does not fail the run; the command still exits 0.
  write("data-cache/app/alert_rules.json", "{\"rules\": [");
  ASSERT_EQ(run({"--root", root_.string(), "--now", "2026-05-08T10:15:30"}), 0) << err_;
  const Json doc = Json::parse(out_);
  EXPECT_TRUE(doc["alertRules"].empty());
  bool named = false;
  for (const Json& issue : doc["systemIssues"]) {
    if (issue["title"] == "本地数据文件损坏") {
      named = true;
      EXPECT_EQ(issue["level"], "error");
      // The detail begins with the damaged file's name and goes on with the parse reason.
      EXPECT_EQ(issue["detail"].get<std::string>().rfind("提醒规则文件 alert_rules.json 已损坏（", 0), 0u)
          << issue["detail"];
    }
  }
  EXPECT_TRUE(named);
  std::ifstream in(root_ / "data-cache/app/alert_rules.json");
  // The damaged file is left byte for byte as it was.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{\"rules\": [");
}

TEST_F(SnapshotCommandTest, FailedLoadPrintsTheErrorOnlyOnStderr) {
  // Without the shadow report the load fails with exit 1, prints nothing on stdout, and names the
  // expected path on stderr.
  ASSERT_EQ(run({"--root", root_.string(), "--now", "2026-05-08T10:15:30"}), 1);
  EXPECT_TRUE(out_.empty());
  EXPECT_NE(err_.find("未找到报告文件"), std::string::npos) << err_;
  EXPECT_NE(err_.find("/reports/latest/market_scan_shadow.json"), std::string::npos) << err_;

  write("reports/latest/market_scan_shadow.json", "{}");
  // An empty positions file also fails the load, and the message names that file.
  write("data-cache/manual-trading/manual_positions.json", "");
  ASSERT_EQ(run({"--root", root_.string()}), 1);
  EXPECT_TRUE(out_.empty());
  EXPECT_NE(err_.find("manual_positions.json"), std::string::npos) << err_;
}

TEST_F(SnapshotCommandTest, RejectsBadArguments) {
  // A flag with no value, an unknown flag and an impossible date are all argument errors (exit 2).
  // Only the last run's stderr is checked, and it names `--now`.
  EXPECT_EQ(run({"--root"}), 2);
  EXPECT_EQ(run({"--frobnicate"}), 2);
  EXPECT_EQ(run({"--root", root_.string(), "--now", "2026-02-30T10:00:00"}), 2);
  EXPECT_TRUE(out_.empty());
  EXPECT_NE(err_.find("--now"), std::string::npos);
}

TEST(SnapshotJsonTest, ColourTexts) {
  // Always eight uppercase hex digits, zero-padded, e.g. 0x0000000A.
  EXPECT_EQ(colorText(0xFFD92D2Du), "0xFFD92D2D");
  EXPECT_EQ(colorText(0xFF0A8F5Au), "0xFF0A8F5A");
  EXPECT_EQ(colorText(0x0000000Au), "0x0000000A");
}

TEST(SnapshotJsonTest, NowArgumentIsALocalTime) {
  // The text is read as local time with no zone, and printing it back adds milliseconds.
  const auto parsed = _parseNowArgument("2026-05-08T14:03:55");
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(store::isoTimeText(*parsed), "2026-05-08T14:03:55.000");
  // February 29 is accepted only in a leap year.
  EXPECT_TRUE(_parseNowArgument("2024-02-29T00:00:00").has_value());
  // Rejects a missing time, month 13, February 29 in a non-leap year, hour 24, minute 60, a
  // non-digit in the seconds, and a trailing zone letter.
  for (const char* bad :
       {"2026-05-08", "2026-13-01T00:00:00", "2025-02-29T00:00:00", "2026-05-08T24:00:00",
        "2026-05-08T10:60:00", "2026-05-08T10:00:5x", "2026-05-08T10:00:00Z"}) {
    EXPECT_FALSE(_parseNowArgument(bad).has_value()) << bad;
  }
}

}  // namespace
}  // namespace zorvane::cli
