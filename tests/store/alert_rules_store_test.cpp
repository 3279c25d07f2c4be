/*
 * Tests how alert rules are decoded from JSON, and how StockReportRepository edits the rules file.
 * Each rule is checked field by field; a broken rule, or a second rule with an id already seen, is
 * skipped and counted while the others load, and a missing or undecodable file gives an empty
 * list. Writes go the other way: they rewrite the file in place, keep unknown keys and rules the
 * reader skipped, give new rules the smallest free id, and throw rather than replace a damaged
 * file. A rule stays live through its whole expiry day.
 */
#include "store/alert_rule.h"
#include "store/alert_rule_list.h"
#include "store/json_decoding.h"
#include "store/project_layout.h"
#include "store/report_error.h"
#include "store/stock_report_repository.h"
#include "store/text_formats.h"
#include "store_test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

namespace zorvane::store {
namespace {

using testing::TempFolder;

// Rules file path relative to the repository root, used both for writing and for reading back.
const char* const kRulesFile = "/data-cache/app/alert_rules.json";

// Builds a rule with no id. The upsert tests pass such rules as new rules that need an id.
AlertRule _rule(const std::string& code, AlertRuleKind kind, double threshold) {
  AlertRule rule;
  rule.code = code;
  rule.kind = kind;
  rule.threshold = threshold;
  return rule;
}

// One rule with every field set, and one with only the required fields, showing the defaults.
TEST(AlertRuleFromJson, ReadsEveryFieldAndFallsBackWhereTheFileIsSilent) {
  // The extra colour key is not a field; it stays only in the rule's raw JSON.
  const auto full = AlertRule::fromJson(Json::parse(R"({
      "id": "r1", "code": " 600519 ", "name": "贵州茅台", "kind": "change_below", "threshold": 5,
      "enabled": false, "expires": "2026-12-31", "note": "止跌", "last_fired_at": "2026-12-17T10:03:00",
      "colour": "red"})"));
  ASSERT_TRUE(full);
  EXPECT_EQ(full->id, "r1");
  // The code is trimmed of surrounding spaces.
  EXPECT_EQ(full->code, "600519");
  EXPECT_EQ(full->name, "贵州茅台");
  EXPECT_EQ(full->kind, AlertRuleKind::changeBelow);
  EXPECT_EQ(full->threshold, 5);
  EXPECT_FALSE(full->enabled);
  EXPECT_EQ(full->expires, "2026-12-31");
  EXPECT_EQ(full->note, "止跌");
  // The condition text prints the threshold with two decimals, so 5 becomes 5.00.
  EXPECT_EQ(full->conditionText(), "跌幅达到 5.00%");

  // Only the required fields: the rule is enabled and the optional texts are empty.
  const auto bare =
      AlertRule::fromJson(Json::parse(R"({"id": "r2", "code": "000001", "kind": "price_above", "threshold": 12.3})"));
  ASSERT_TRUE(bare);
  EXPECT_TRUE(bare->enabled);
  EXPECT_EQ(bare->name, "");
  EXPECT_EQ(bare->expires, "");
  EXPECT_EQ(bare->lastFiredAt, "");
  EXPECT_EQ(bare->conditionText(), "价格上穿 12.30");
}

// Every way a rule can be unusable: the rule is skipped and counted, the others are read.
TEST(AlertRuleList, SkipsAndCountsEveryBrokenRule) {
  using Fault = AlertRule::Fault;
  // Each case pairs one broken element with the fault the decoder must report for it.
  struct Case {
    const char* name;
    const char* element;
    Fault fault;
  };
  // The kind must match exactly, case included. A price threshold must be above 0 and a change
  // threshold must not be negative; a number too large for a double also counts as a bad
  // threshold.
  const Case cases[] = {
      {"not an object", R"("r9")", Fault::notObject},
      {"missing id", R"({"code": "600000", "kind": "price_above", "threshold": 1})", Fault::blankId},
      {"unknown kind", R"({"id": "r9", "code": "600000", "kind": "price_cross", "threshold": 1})", Fault::badKind},
      {"kind in upper case", R"({"id": "r9", "code": "600000", "kind": "PRICE_ABOVE", "threshold": 1})", Fault::badKind},
      {"missing code", R"({"id": "r9", "kind": "price_above", "threshold": 1})", Fault::blankCode},
      {"blank code", R"({"id": "r9", "code": "  ", "kind": "price_above", "threshold": 1})", Fault::blankCode},
      {"threshold as text", R"({"id": "r9", "code": "600000", "kind": "price_above", "threshold": "12.3"})", Fault::badThreshold},
      {"missing threshold", R"({"id": "r9", "code": "600000", "kind": "price_above"})", Fault::badThreshold},
      {"threshold beyond the doubles", R"({"id": "r9", "code": "600000", "kind": "price_above", "threshold": 1e400})", Fault::badThreshold},
      {"price threshold 0", R"({"id": "r9", "code": "600000", "kind": "price_below", "threshold": 0})", Fault::badThreshold},
      {"negative change", R"({"id": "r9", "code": "600000", "kind": "change_above", "threshold": -2})", Fault::badThreshold},
      {"enabled as text", R"({"id": "r9", "code": "600000", "kind": "price_above", "threshold": 1, "enabled": "yes"})", Fault::badEnabled},
      {"expiry no date", R"({"id": "r9", "code": "600000", "kind": "price_above", "threshold": 1, "expires": "2026-02-30"})", Fault::badExpiry},
  };
  // A valid rule placed after each broken one, to show that a skip does not stop the rest of the
  // list.
  const std::string good = R"({"id": "r1", "code": "600519", "kind": "price_above", "threshold": 1})";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // As a load decodes it: a number no double holds is kept as its text.
    const Json element = decodeJson(c.element, "alert_rules.json", NumberTexts::Kept);
    // The fault is reported through this out-parameter, and fromJson returns no rule.
    Fault fault{};
    EXPECT_FALSE(AlertRule::fromJson(element, &fault));
    EXPECT_EQ(fault, c.fault);

    TempFolder folder;
    // The broken element comes first and the good rule second.
    folder.write(kRulesFile, "{\"rules\": [" + std::string(c.element) + ", " + good + "]}");
    // The same element read through a real file load must give the same skip.
    const AlertRuleList list = _loadAlertRules(folder.path());
    ASSERT_EQ(list.rules.size(), 1u);
    EXPECT_EQ(list.rules.front().code, "600519");
    // The skip is counted once per broken element.
    EXPECT_EQ(list.skipped, 1u);
  }
}

// The first rule with an id wins; a later one with the same id is skipped and counted even though
// it is valid on its own.
TEST(AlertRuleList, ASecondRuleWithTheSameIdIsSkipped) {
  const AlertRuleList list = AlertRuleList::fromJson(Json::parse(R"({"rules": [
      {"id": "r1", "code": "600519", "kind": "price_above", "threshold": 1},
      {"id": "r1", "code": "000001", "kind": "price_below", "threshold": 2}]})"));
  ASSERT_EQ(list.rules.size(), 1u);
  EXPECT_EQ(list.rules.front().code, "600519");
  EXPECT_EQ(list.skipped, 1u);
}

// Nothing a file can hold fails the load: the damage of an undecodable file is reported by the
// load's own-file check.
TEST(AlertRuleList, MissingOrUnusableFileGivesNoRules) {
  // A null bytes value means no file is written at all.
  struct Case {
    const char* name;
    const char* bytes;  // null: no file
  };
  const Case cases[] = {
      {"missing", nullptr},
      {"zero bytes", ""},
      {"not JSON", "{\"rules\": ["},
      {"top level an array", "[]"},
      {"rules not an array", "{\"rules\": {}}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    if (c.bytes != nullptr) folder.write(kRulesFile, c.bytes);
    // Every case, including text that is not JSON, gives the same empty list without throwing.
    EXPECT_EQ(_loadAlertRules(folder.path()), AlertRuleList{});
  }
}

// Ids already in the file, including r3, which the reader skips, are taken. The first new rule
// therefore gets r2 and the second r5.
TEST(UpsertAlertRule, NewRulesTakeTheSmallestFreeIdAndUnknownKeysSurvive) {
  TempFolder folder;
  // The version key and the colour key are unknown to the reader and must survive each write.
  folder.write(kRulesFile, R"({"version": 2, "rules": [
      {"id": "r1", "code": "600519", "kind": "price_above", "threshold": 1800, "colour": "red"},
      {"id": "r3", "code": "oops"},
      {"id": "r4", "code": "000001", "kind": "change_above", "threshold": 5}]})");
  const StockReportRepository repository(folder.path());
  // Called with no id, the upsert adds the rule and returns the id it chose.
  EXPECT_EQ(repository.upsertAlertRule(_rule("300750", AlertRuleKind::priceBelow, 150), testing::pinnedClock()),
            "r2");
  EXPECT_EQ(repository.upsertAlertRule(_rule("688981", AlertRuleKind::changeBelow, 3), testing::pinnedClock()),
            "r5");

  // An edit replaces the rule in place and keeps its unknown keys.
  AlertRule edited = *_loadAlertRules(folder.path()).find("r1");
  // The edit starts from the rule as loaded, so its raw JSON still carries the colour key.
  edited.threshold = 1850;
  edited.note = "突破";
  EXPECT_EQ(repository.upsertAlertRule(edited, testing::pinnedClock()), "r1");

  // The file is read back as plain JSON to see keys the rule type does not model.
  const Json document = Json::parse(folder.read(kRulesFile));
  EXPECT_EQ(document["version"], 2);
  const Json& rules = document["rules"];
  // Five entries in file order: the edited r1 in its old place, r3 untouched, r4, then the new r2
  // and r5 appended in the order they were added.
  ASSERT_EQ(rules.size(), 5u);
  EXPECT_EQ(rules[0]["threshold"], 1850);
  EXPECT_EQ(rules[0]["note"], "突破");
  EXPECT_EQ(rules[0]["colour"], "red");
  // The rule the reader skips stays as it was.
  EXPECT_EQ(rules[1], Json::parse(R"({"id": "r3", "code": "oops"})"));
  // A new rule is written with every field, the defaults included, and its threshold as a
  // floating-point number.
  EXPECT_EQ(rules[3], Json::parse(R"({"id": "r2", "code": "300750", "name": "", "kind": "price_below",
      "threshold": 150.0, "enabled": true, "expires": "", "note": "", "last_fired_at": ""})"));
  EXPECT_EQ(rules[4]["id"], "r5");
}

// The editor works on the rule as the last snapshot read it; what the file gained since (a
// firing, a key another writer added) is not undone by saving the edit.
TEST(UpsertAlertRule, AnEditKeepsWhatTheFileGainedSinceTheRuleWasRead) {
  // The rule is read before the file changes, so it holds neither the later firing nor the added
  // key.
  TempFolder folder;
  folder.write(kRulesFile, R"({"rules": [
      {"id": "r1", "code": "600519", "kind": "price_above", "threshold": 1800}]})");
  const StockReportRepository repository(folder.path());
  const Clock clock = testing::pinnedClock();
  AlertRule edited = *_loadAlertRules(folder.path()).find("r1");

  // Marks r1 fired at the clock's time through the repository, changing the file after the rule
  // was read.
  repository.markAlertRulesFired({"r1"}, clock(), clock);
  Json document = Json::parse(folder.read(kRulesFile));
  // Another writer adds a key that the reader does not know.
  document["rules"][0]["colour"] = "red";
  folder.write(kRulesFile, document.dump());

  edited.threshold = 1850;
  // Saving the stale copy changes the threshold but keeps both the firing time and the added key,
  // so the upsert merges into the file's current entry.
  EXPECT_EQ(repository.upsertAlertRule(edited, clock), "r1");
  const Json rule = Json::parse(folder.read(kRulesFile))["rules"][0];
  EXPECT_EQ(rule["threshold"], 1850);
  // The firing time is stored as isoTimeText of the clock's time.
  EXPECT_EQ(rule["last_fired_at"], isoTimeText(clock()));
  EXPECT_EQ(rule["colour"], "red");
}

// Enabling, firing and deleting each change one rule and leave the other rule and its unknown key
// as they were.
TEST(AlertRuleChanges, DeleteSwitchAndFiringTouchOnlyTheirRule) {
  TempFolder folder;
  folder.write(kRulesFile, R"({"rules": [
      {"id": "r1", "code": "600519", "kind": "price_above", "threshold": 1800},
      {"id": "r2", "code": "000001", "kind": "change_above", "threshold": 5, "mine": 1}]})");
  const StockReportRepository repository(folder.path());
  const Clock clock = testing::pinnedClock();

  repository.setAlertRuleEnabled("r2", false, clock);
  // r7 is not in the file, and marking it fired changes nothing and does not throw.
  repository.markAlertRulesFired({"r2", "r7"}, clock(), clock);
  AlertRuleList list = _loadAlertRules(folder.path());
  ASSERT_EQ(list.rules.size(), 2u);
  EXPECT_TRUE(list.rules[0].enabled);
  EXPECT_EQ(list.rules[0].lastFiredAt, "");
  EXPECT_FALSE(list.rules[1].enabled);
  EXPECT_EQ(list.rules[1].lastFiredAt, isoTimeText(clock()));
  // The unknown key mine is still in the raw JSON of the changed rule.
  EXPECT_EQ(list.rules[1].raw["mine"], 1);

  // Deleting r1 leaves only r2.
  repository.deleteAlertRule("r1", clock);
  list = _loadAlertRules(folder.path());
  ASSERT_EQ(list.rules.size(), 1u);
  EXPECT_EQ(list.rules[0].id, "r2");
}

// A created rules file has mode 0600. A file that no longer decodes, or whose top level is not an
// object, makes every write throw and stays byte for byte as it was.
TEST(AlertRuleChanges, TheFileIsOwnerOnlyAndADamagedOneIsNeverReplaced) {
  TempFolder folder;
  const StockReportRepository repository(folder.path());
  // The first write creates the file, since the folder starts empty.
  repository.upsertAlertRule(_rule("600519", AlertRuleKind::priceAbove, 1800));
  struct stat info {};
  ASSERT_EQ(::stat((folder.path() + kRulesFile).c_str(), &info), 0);
  // Only the permission bits are compared: read and write for the owner, nothing for group or
  // others.
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  // Reading these gives an empty list, but writing over them would lose the file's content, so the
  // writes throw instead.
  for (const char* damaged : {"{\"rules\": [", "[1, 2]"}) {
    SCOPED_TRACE(damaged);
    folder.write(kRulesFile, damaged);
    EXPECT_THROW(repository.upsertAlertRule(_rule("000001", AlertRuleKind::priceBelow, 9)), ReportError);
    // Marking a rule fired is refused the same way as an upsert.
    EXPECT_THROW(repository.markAlertRulesFired({"r1"}, systemClock()()), ReportError);
    EXPECT_EQ(folder.read(kRulesFile), damaged);
  }
}

// A rule with no expiry never expires. One with an expiry is live on that day and expired from the
// next day.
TEST(AlertRuleExpiry, LiveThroughTheWholeExpiryDay) {
  AlertRule rule = _rule("600519", AlertRuleKind::priceAbove, 1);
  // The expiry is empty, so even a far-off day does not expire the rule.
  EXPECT_FALSE(rule.expiredOn("2099-01-01"));
  rule.expires = "2026-12-17";
  EXPECT_FALSE(rule.expiredOn("2026-12-16"));
  EXPECT_FALSE(rule.expiredOn("2026-12-17"));
  // Expired only once the day given is after the expiry day.
  EXPECT_TRUE(rule.expiredOn("2026-12-18"));
}

}  // namespace
}  // namespace zorvane::store
