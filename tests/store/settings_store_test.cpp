/*
 * Tests the settings records and the repository methods that change user_accounts.json,
 * manual_positions.json and the alert rules. The record tests parse JSON directly and show the
 * lenient reading rules: unusable entries fall back to defaults, numbers are rounded and clamped,
 * and an active id that names no account moves to the first account. The store tests write a file
 * into a TempFolder, apply one repository change, then compare the rewritten text or reload it
 * with _loadAppSettings; each change reads, edits and rewrites the whole file. The cross-process
 * tests fork two writers to show that the lock side file keeps every concurrent change, and check
 * that side file's name and mode.
 */
#include "store/alert_rule_list.h"
#include "store/app_settings.h"
#include "store/file_update_lock.h"
#include "store/holding_row.h"
#include "store/json_file.h"
#include "store/report_error.h"
#include "store/stock_report_repository.h"
#include "store_test_support.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace zorvane::store {
namespace {

using testing::pinnedClock;
using testing::TempFolder;

// Suffix of the settings file under the project root; it matches ProjectLayout::appSettingsPath.
const char* const kSettingsFile = "/data-cache/app/user_accounts.json";

AppSettings settingsFrom(const char* json) { return AppSettings::fromJson(Json::parse(json)); }

// Renders each watchlist item as 'code:name' so a whole watchlist compares in one expectation; the
// expectations show that a missing name reads as '-'.
std::vector<std::string> codesOf(const AppAccount& account) {
  std::vector<std::string> codes;
  for (const WatchlistItem& item : account.watchlist) codes.push_back(item.code + ":" + item.name);
  return codes;
}

// Empty settings hold exactly one default account, which is also active, plus a default config and
// no accepted disclaimer; a default-constructed AppSettings equals them.
TEST(AppSettingsRecords, EmptySettingsAndDefaults) {
  const AppSettings empty = AppSettings::empty();
  EXPECT_EQ(empty.activeAccountId, "main");
  ASSERT_EQ(empty.accounts.size(), 1u);
  EXPECT_EQ(empty.accounts[0], AppAccount::defaultAccount());
  EXPECT_EQ(empty.accounts[0].name, "主账号");
  EXPECT_EQ(empty.config, AppConfig{});
  EXPECT_EQ(empty.config.tonghuashunAppName, "同花顺");
  EXPECT_EQ(empty.config.defaultShadowLimit, 10);
  EXPECT_EQ(empty.config.riskStyle, "稳健");
  EXPECT_FALSE(empty.disclaimerAccepted());
  EXPECT_EQ(AppSettings{}, empty);
}

// An empty accounts array, an accounts value that is an object instead of an array, and an empty
// document all give empty settings. That resets the config and drops an otherwise valid disclaimer
// acceptance.
TEST(AppSettingsFromJson, NoUsableAccountsGivesEmptySettings) {
  for (const char* json : {
           R"({"accounts": [], "disclaimer_accepted_version": "2026-06-30-v1",
               "disclaimer_accepted_at": "2026-05-01T08:00:00.000",
               "config": {"risk_style": "进取"}})",
           R"({"accounts": {"id": "x"}, "active_account_id": "x"})",
           R"({})",
       }) {
    const AppSettings settings = settingsFrom(json);
    EXPECT_EQ(settings, AppSettings::empty()) << json;
    EXPECT_FALSE(settings.disclaimerAccepted()) << json;
  }
}

// The active id 'nobody' names no account, so the first account 'a1' becomes active. In its
// watchlist the numeric code 600519 is read as text, the blank code ' ' and the non-object 'x' are
// dropped, and the nameless item gets the name '-'.
TEST(AppSettingsFromJson, ReadsAccountsWatchlistsAndValidatesActiveId) {
  const AppSettings settings = settingsFrom(R"({
    "active_account_id": "nobody",
    "accounts": [
      {"id": "a1", "name": "短线", "watchlist": [
        {"code": 600519, "name": "贵州茅台", "note": "等回调"}, {"code": " "}, "x",
        {"code": "000001"}]},
      "not an object",
      {"name": "无编号"}
    ],
    "disclaimer_accepted_version": "2026-06-30-v1",
    "disclaimer_accepted_at": "2026-05-01T08:00:00.000"})");
  ASSERT_EQ(settings.accounts.size(), 3u);
  EXPECT_EQ(settings.activeAccountId, "a1");
  EXPECT_EQ(settings.activeAccount().name, "短线");
  EXPECT_EQ(codesOf(settings.accounts[0]),
            (std::vector<std::string>{"600519:贵州茅台", "000001:-"}));
  EXPECT_EQ(settings.accounts[0].watchlist[0].note, "等回调");
  // Elements that are not objects, and objects without an id, read as the main account.
  EXPECT_EQ(settings.accounts[1], AppAccount::defaultAccount());
  EXPECT_EQ(settings.accounts[2].id, "main");
  EXPECT_EQ(settings.accounts[2].name, "无编号");
  EXPECT_TRUE(settings.disclaimerAccepted());
}

// Two elements without an id both become 'main'; both are kept, and looking up the active account
// returns the first.
TEST(AppSettingsFromJson, DuplicateIdsFindTheFirst) {
  const AppSettings settings = settingsFrom(
      R"({"active_account_id": "main", "accounts": [{"name": "一"}, {"name": "二"}]})");
  EXPECT_EQ(settings.accounts.size(), 2u);
  EXPECT_EQ(settings.activeAccount().name, "一");
}

// Acceptance needs the current disclaimer version and a non-empty time; an older version or an
// empty time counts as not accepted.
TEST(AppSettingsDisclaimer, NeedsTheCurrentVersionAndATime) {
  struct Case {
    const char* version;
    const char* at;
    bool accepted;
  };
  const Case cases[] = {
      {"2026-06-30-v1", "2026-05-01T08:00:00.000", true},
      {"2025-01-01-v1", "2026-05-01T08:00:00.000", false},
      {"2026-06-30-v1", "", false},
      {"", "", false},
  };
  for (const Case& c : cases) {
    // Designated initialisers name only the fields to change; everything else comes from the empty
    // settings.
    const AppSettings settings = AppSettings::empty().copyWith(
        {.disclaimerAcceptedVersion = c.version, .disclaimerAcceptedAt = c.at});
    EXPECT_EQ(settings.disclaimerAccepted(), c.accepted) << c.version << " / " << c.at;
  }
}

// The default is 10; values are rounded with halves going up, then clamped into 10..50. Traced:
// 24.5 gives 25, 24.4 gives 24, 7 clamps to 10, 50.5 rounds to 51 and clamps to 50. Numeric text
// such as '30' is parsed, 'Infinity' clamps to 50, -Infinity ends at 10, and NaN, booleans and
// non-numeric text fall back to 10.
TEST(AppConfigFromJson, ShadowLimitIsRoundedAndClamped) {
  struct Case {
    const char* config;
    int limit;
  };
  const Case cases[] = {
      {R"({"risk_style": "均衡"})", 10},
      {R"({"default_shadow_limit": null})", 10},
      {R"({"default_shadow_limit": 7})", 10},
      {R"({"default_shadow_limit": 80})", 50},
      {R"({"default_shadow_limit": 24.5})", 25},
      {R"({"default_shadow_limit": 24.4})", 24},
      {R"({"default_shadow_limit": 9.5})", 10},
      {R"({"default_shadow_limit": 50.5})", 50},
      {R"({"default_shadow_limit": "30"})", 30},
      {R"({"default_shadow_limit": "三十"})", 10},
      {R"({"default_shadow_limit": true})", 10},
      {R"({"default_shadow_limit": "NaN"})", 10},
      {R"({"default_shadow_limit": "Infinity"})", 50},
      {R"({"default_shadow_limit": "-Infinity"})", 10},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AppConfig::fromJson(Json::parse(c.config)).defaultShadowLimit, c.limit) << c.config;
  }
}

// A non-object config and an empty object both give the defaults. A blank app name falls back to
// the default name, and unknown keys such as 'x' are ignored.
TEST(AppConfigFromJson, TextsFallBackAndEmptyObjectGivesDefaults) {
  EXPECT_EQ(AppConfig::fromJson(Json::object()), AppConfig{});
  EXPECT_EQ(AppConfig::fromJson(Json::parse("[1]")), AppConfig{});
  const AppConfig config = AppConfig::fromJson(
      Json::parse(R"({"tonghuashun_app_name": " ", "risk_style": "进取", "x": 1})"));
  EXPECT_EQ(config.tonghuashunAppName, "同花顺");
  EXPECT_EQ(config.riskStyle, "进取");
  EXPECT_EQ(config.defaultShadowLimit, 10);
}

// Unlike the shadow limit, invalid or non-finite costs fall back to the default 0.2 instead of
// being clamped. Text is trimmed of surrounding whitespace, full-width space included, and may use
// exponent notation, but a trailing '%' makes it invalid. Valid values are clamped into 0..5, so
// -0.1 becomes 0 and '7.5' becomes 5.
TEST(AppConfigFromJson, RoundTripCostIsReadLenientlyAndClamped) {
  struct Case {
    const char* config;
    double cost;
  };
  const Case cases[] = {
      {R"({})", 0.2},
      {R"({"round_trip_cost_pct": null})", 0.2},
      {R"({"round_trip_cost_pct": 0.35})", 0.35},
      {R"({"round_trip_cost_pct": 1})", 1.0},
      {R"({"round_trip_cost_pct": " 0.4 "})", 0.4},
      {R"({"round_trip_cost_pct": "2.5e-1"})", 0.25},
      {R"({"round_trip_cost_pct": "　0.5"})", 0.5},
      {R"({"round_trip_cost_pct": "0.3%"})", 0.2},
      {R"({"round_trip_cost_pct": "千分之二"})", 0.2},
      {R"({"round_trip_cost_pct": ""})", 0.2},
      {R"({"round_trip_cost_pct": true})", 0.2},
      {R"({"round_trip_cost_pct": [0.5]})", 0.2},
      {R"({"round_trip_cost_pct": "NaN"})", 0.2},
      {R"({"round_trip_cost_pct": "Infinity"})", 0.2},
      {R"({"round_trip_cost_pct": "-Infinity"})", 0.2},
      {R"({"round_trip_cost_pct": 0})", 0.0},
      {R"({"round_trip_cost_pct": -0.1})", 0.0},
      {R"({"round_trip_cost_pct": 5})", 5.0},
      {R"({"round_trip_cost_pct": "7.5"})", 5.0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AppConfig::fromJson(Json::parse(c.config)).roundTripCostPct, c.cost) << c.config;
  }
  EXPECT_EQ(AppConfig{}.roundTripCostPct, 0.2);
}

// Only a JSON boolean true turns the calendar on; the string 'true' and the number 1 do not.
TEST(AppConfigFromJson, TheCalendarIsOnOnlyForJsonTrue) {
  const std::pair<const char*, bool> cases[] = {
      {R"({})", false},
      {R"({"trading_calendar": true})", true},
      {R"({"trading_calendar": false})", false},
      {R"({"trading_calendar": "true"})", false},
      {R"({"trading_calendar": 1})", false},
      {R"({"trading_calendar": null})", false},
  };
  for (const auto& [config, on] : cases) {
    EXPECT_EQ(AppConfig::fromJson(Json::parse(config)).tradingCalendar, on) << config;
  }
  AppConfig config;
  // While the calendar is off, toJson leaves the key out altogether.
  EXPECT_FALSE(config.toJson().contains("trading_calendar"));
  config.tradingCalendar = true;
  EXPECT_EQ(config.toJson()["trading_calendar"], true);
}

// What the file holds reaches the settings, unless they fall back to their defaults.
TEST(SettingsStore, RoundTripCostFromTheFile) {
  struct Case {
    const char* name;
    const char* file;
    double cost;
  };
  // A literal too large for a double is invalid and gives the default, while a huge integer that
  // still converts to a double is clamped to 5. With no usable account, or a top level that is not
  // an object, the whole settings fall back to defaults, config included.
  const Case cases[] = {
      {"a number", R"({"accounts": [{"id": "a"}], "config": {"round_trip_cost_pct": 0.15}})", 0.15},
      {"beyond the doubles", R"({"accounts": [{"id": "a"}], "config": {"round_trip_cost_pct": 1e400}})",
       0.2},
      {"an integer beyond 64 bits",
       R"({"accounts": [{"id": "a"}], "config": {"round_trip_cost_pct": 123456789012345678901234}})",
       5.0},
      {"no usable account", R"({"accounts": [], "config": {"round_trip_cost_pct": 1.5}})", 0.2},
      {"top level not an object", R"([{"config": {"round_trip_cost_pct": 1.5}}])", 0.2},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    folder.write(kSettingsFile, c.file);
    EXPECT_EQ(_loadAppSettings(folder.path()).config.roundTripCostPct, c.cost) << c.name;
  }
}

// The cost is written beside the other keys and survives every other change; the default
// leaves the file's layout as it was.
TEST(SettingsStore, RoundTripCostIsKeptByEveryChange) {
  TempFolder folder;
  folder.write(kSettingsFile, R"({"active_account_id": "a", "accounts": [{"id": "a"}],
    "config": {"default_shadow_limit": 30, "risk_style": "进取", "desktop_notifications": false}})");
  const StockReportRepository repository(folder.path());
  const AppConfig before = _loadAppSettings(folder.path()).config;
  // The stored config writes out every known key, keeps the values already in the file, and adds
  // the changed cost last.
  repository.updateAppConfig(before.copyWith({.roundTripCostPct = 0.35}), pinnedClock());
  Json stored = readJsonFile(folder.path() + kSettingsFile);
  EXPECT_EQ(stored["config"], Json::parse(R"({"tonghuashun_app_name": "同花顺",
    "update_manifest_url": "", "default_shadow_limit": 30, "risk_style": "进取",
    "desktop_notifications": false, "round_trip_cost_pct": 0.35})"));

  // A watchlist change, a disclaimer acceptance and a config change built from the reloaded config
  // each rewrite the file; the cost must survive all three.
  repository.upsertWatchlistItem(WatchlistItem{"000001", "平安银行", ""});
  repository.acceptDisclaimer();
  repository.updateAppConfig(_loadAppSettings(folder.path()).config.copyWith({.riskStyle = "均衡"}));
  const AppSettings after = _loadAppSettings(folder.path());
  EXPECT_EQ(after.config.roundTripCostPct, 0.35);
  EXPECT_EQ(after.config.defaultShadowLimit, 30);
  EXPECT_FALSE(after.config.desktopNotifications);
  EXPECT_EQ(after.config.riskStyle, "均衡");

  // Setting the cost back to its default removes the key from the file, and reading then yields
  // 0.2 again.
  repository.updateAppConfig(after.config.copyWith({.roundTripCostPct = 0.2}));
  stored = readJsonFile(folder.path() + kSettingsFile);
  EXPECT_FALSE(stored["config"].contains("round_trip_cost_pct"));
  EXPECT_EQ(_loadAppSettings(folder.path()).config.roundTripCostPct, 0.2);
}

// copyWith checks the active id against the accounts it ends up with. A known id stays, an unknown
// one becomes the first account's id, and replacing the accounts with only 'b' moves the active id
// to 'b'.
TEST(AppSettingsCopyWith, ActiveIdNamingNoAccountBecomesTheFirst) {
  const AppSettings two = AppSettings::empty().replaceAccount(AppAccount{"b", "乙", {}});
  EXPECT_EQ(two.copyWith({.activeAccountId = "b"}).activeAccountId, "b");
  EXPECT_EQ(two.copyWith({.activeAccountId = "zzz"}).activeAccountId, "main");
  const AppSettings onlyB = two.copyWith({.accounts = std::vector<AppAccount>{{"b", "乙", {}}}});
  EXPECT_EQ(onlyB.activeAccountId, "b");
  // No accounts at all: the id stays, and the active account is a new default one.
  const AppSettings none = two.copyWith({.activeAccountId = "q", .accounts = std::vector<AppAccount>{}});
  EXPECT_EQ(none.activeAccountId, "q");
  EXPECT_EQ(none.activeAccount(), AppAccount::defaultAccount());
}

// Only the first account with a matching id is replaced, so the later duplicate keeps the name
// '2'; an unknown id is appended at the end.
TEST(AppSettingsReplaceAccount, ReplacesFirstWithSameIdOrAppends) {
  const AppSettings settings = settingsFrom(
      R"({"accounts": [{"id": "a", "name": "1"}, {"id": "b"}, {"id": "a", "name": "2"}]})");
  const AppSettings replaced = settings.replaceAccount(AppAccount{"a", "新", {}});
  EXPECT_EQ(replaced.accounts[0].name, "新");
  EXPECT_EQ(replaced.accounts[2].name, "2");
  EXPECT_EQ(settings.replaceAccount(AppAccount{"c", "丙", {}}).accounts.back().id, "c");
}

// The exact file written for a first change on a missing file.
TEST(SettingsStore, AcceptDisclaimerOnMissingFileWritesTheWholeLayout) {
  // The expected text fixes key order, two-space indentation, and the pinned clock's time in both
  // updated_at and the acceptance time.
  TempFolder folder;
  const StockReportRepository repository(folder.path());
  repository.acceptDisclaimer(pinnedClock());
  EXPECT_EQ(folder.read(kSettingsFile), R"({
  "updated_at": "2026-05-08T14:03:55.120",
  "active_account_id": "main",
  "config": {
    "tonghuashun_app_name": "同花顺",
    "update_manifest_url": "",
    "default_shadow_limit": 10,
    "risk_style": "稳健"
  },
  "disclaimer_accepted_version": "2026-06-30-v1",
  "disclaimer_accepted_at": "2026-05-08T14:03:55.120",
  "accounts": [
    {
      "id": "main",
      "name": "主账号",
      "watchlist": []
    }
  ]
})");
  EXPECT_TRUE(_loadAppSettings(folder.path()).disclaimerAccepted());
}

// Keys the records do not know are dropped on rewrite. The text shadow limit '24.5' is written
// back as the number 25, an empty note is left out, and a non-empty note is written.
TEST(SettingsStore, RewriteDropsUnknownKeysAndWritesNotesOnlyWhenGiven) {
  TempFolder folder;
  folder.write(kSettingsFile, R"({"extra": 1, "active_account_id": "a",
    "accounts": [{"id": "a", "name": "甲", "color": "red",
                  "watchlist": [{"code": "600519", "name": "茅台", "note": "", "tag": 1}]}],
    "config": {"default_shadow_limit": "24.5", "risk_style": "均衡", "theme": "dark"}})");
  const StockReportRepository repository(folder.path());
  repository.upsertWatchlistItem(WatchlistItem{"000001", "平安银行", "观察"}, pinnedClock());
  EXPECT_EQ(folder.read(kSettingsFile), R"({
  "updated_at": "2026-05-08T14:03:55.120",
  "active_account_id": "a",
  "config": {
    "tonghuashun_app_name": "同花顺",
    "update_manifest_url": "",
    "default_shadow_limit": 25,
    "risk_style": "均衡"
  },
  "disclaimer_accepted_version": "",
  "disclaimer_accepted_at": "",
  "accounts": [
    {
      "id": "a",
      "name": "甲",
      "watchlist": [
        {
          "code": "600519",
          "name": "茅台"
        },
        {
          "code": "000001",
          "name": "平安银行",
          "note": "观察"
        }
      ]
    }
  ]
})");
}

// Settings with no accounts load as empty ones, so the next change writes the default account and
// default config and drops the stored acceptance and risk style.
TEST(SettingsStore, EmptyAccountsAreReplacedByTheDefaultOnNextChange) {
  TempFolder folder;
  folder.write(kSettingsFile, R"({"accounts": [], "config": {"risk_style": "进取"},
    "disclaimer_accepted_version": "2026-06-30-v1", "disclaimer_accepted_at": "2026-05-01"})");
  EXPECT_FALSE(_loadAppSettings(folder.path()).disclaimerAccepted());
  StockReportRepository(folder.path()).upsertWatchlistItem(WatchlistItem{"1", "一", ""});
  const AppSettings back = _loadAppSettings(folder.path());
  EXPECT_EQ(back.activeAccountId, "main");
  EXPECT_EQ(back.config, AppConfig{});
  EXPECT_EQ(back.disclaimerAcceptedVersion, "");
  EXPECT_EQ(codesOf(back.activeAccount()), (std::vector<std::string>{"1:一"}));
}

// Storing replaces an unknown active id with the first account 'a'. setActiveAccount with an
// unknown id also lands on the first account instead of failing.
TEST(SettingsStore, UnknownActiveIdIsStoredAsTheFirstAccount) {
  TempFolder folder;
  folder.write(kSettingsFile, R"({"active_account_id": "gone",
    "accounts": [{"id": "a"}, {"id": "b"}]})");
  const StockReportRepository repository(folder.path());
  // Positional initialisation fills the app name, the shadow limit and the risk style, in that
  // order.
  repository.updateAppConfig(AppConfig{"同花顺Pro", 30, "进取"}, pinnedClock());
  const Json stored = readJsonFile(folder.path() + kSettingsFile);
  EXPECT_EQ(stored["active_account_id"], "a");
  EXPECT_EQ(stored["config"]["tonghuashun_app_name"], "同花顺Pro");
  EXPECT_EQ(stored["config"]["default_shadow_limit"], 30);

  repository.setActiveAccount("b");
  EXPECT_EQ(_loadAppSettings(folder.path()).activeAccountId, "b");
  repository.setActiveAccount("nobody");
  EXPECT_EQ(_loadAppSettings(folder.path()).activeAccountId, "a");
}

// Changes touch only the active account 'b'. Upserting code '2' replaces the first item with that
// code in its own position, and the stored note becomes the new empty one. Deleting '1' removes
// every item with that code, and account 'a' keeps its watchlist.
TEST(SettingsStore, WatchlistChangesWorkOnTheActiveAccountInPlace) {
  TempFolder folder;
  folder.write(kSettingsFile, R"({"active_account_id": "b", "accounts": [
    {"id": "a", "watchlist": [{"code": "X"}]},
    {"id": "b", "watchlist": [{"code": "1", "name": "一"}, {"code": "2", "name": "二", "note": "n"},
                              {"code": "1", "name": "又一"}, {"code": "3"}]}]})");
  const StockReportRepository repository(folder.path());

  repository.upsertWatchlistItem(WatchlistItem{"2", "贰", ""});
  AppSettings settings = _loadAppSettings(folder.path());
  EXPECT_EQ(codesOf(settings.activeAccount()),
            (std::vector<std::string>{"1:一", "2:贰", "1:又一", "3:-"}));
  EXPECT_EQ(settings.activeAccount().watchlist[1].note, "");

  repository.deleteWatchlistItem("1");
  settings = _loadAppSettings(folder.path());
  EXPECT_EQ(codesOf(settings.activeAccount()), (std::vector<std::string>{"2:贰", "3:-"}));
  EXPECT_EQ(codesOf(settings.accounts[0]), (std::vector<std::string>{"X:-"}));
}

// On a missing file the default account exists first, so adding 'swing' gives two accounts.
// Renaming the active account keeps it active, and adding a third account without makeActive
// leaves the active id unchanged.
TEST(SettingsStore, UpsertAccountSwitchesOnlyWhenAskedTo) {
  TempFolder folder;
  const StockReportRepository repository(folder.path());
  repository.upsertAccount(AppAccount{"swing", "波段", {}}, /*makeActive=*/true);
  AppSettings settings = _loadAppSettings(folder.path());
  ASSERT_EQ(settings.accounts.size(), 2u);
  EXPECT_EQ(settings.activeAccountId, "swing");

  repository.upsertAccount(settings.activeAccount().copyWith({.name = "波段二号"}));
  settings = _loadAppSettings(folder.path());
  EXPECT_EQ(settings.activeAccountId, "swing");
  EXPECT_EQ(settings.activeAccount().name, "波段二号");

  repository.upsertAccount(AppAccount{"third", "三", {}});
  settings = _loadAppSettings(folder.path());
  EXPECT_EQ(settings.activeAccountId, "swing");
  EXPECT_EQ(settings.accounts.size(), 3u);
}

// Deleting the active account throws std::invalid_argument and leaves the file byte for byte, and
// an unknown id writes nothing. Deleting 'a' removes both accounts with that id, while the config
// and the acceptance are kept.
TEST(SettingsStore, DeleteAccountRemovesItWithItsWatchlistButNeverTheActiveOne) {
  TempFolder folder;
  folder.write(kSettingsFile, R"({"active_account_id": "b",
    "config": {"default_shadow_limit": 30, "risk_style": "进取"},
    "disclaimer_accepted_version": "2026-06-30-v1", "disclaimer_accepted_at": "2026-05-01T09:00:00.000",
    "accounts": [{"id": "a", "name": "甲", "watchlist": [{"code": "X"}]},
                 {"id": "b", "name": "乙", "watchlist": [{"code": "1"}]},
                 {"id": "c", "name": "丙"}, {"id": "a", "name": "甲二"}]})");
  const StockReportRepository repository(folder.path());
  const std::string before = folder.read(kSettingsFile);

  // The active account stays, and so does the file.
  EXPECT_THROW(repository.deleteAccount("b"), std::invalid_argument);
  EXPECT_EQ(folder.read(kSettingsFile), before);
  // An id no account has writes nothing either.
  repository.deleteAccount("zzz");
  EXPECT_EQ(folder.read(kSettingsFile), before);

  repository.deleteAccount("a", pinnedClock());
  const AppSettings settings = _loadAppSettings(folder.path());
  ASSERT_EQ(settings.accounts.size(), 2u);  // both accounts with the id, watchlist and all
  EXPECT_EQ(settings.accounts[0].id, "b");
  EXPECT_EQ(settings.accounts[1].id, "c");
  EXPECT_EQ(settings.activeAccountId, "b");
  EXPECT_EQ(codesOf(settings.activeAccount()), (std::vector<std::string>{"1:-"}));
  EXPECT_EQ(settings.config.defaultShadowLimit, 30);
  EXPECT_TRUE(settings.disclaimerAccepted());
}

// Every change reads the file first, so a decoding failure throws before anything is written and
// the broken text stays as it was.
TEST(SettingsStore, UndecodableFileFailsEveryChangeBeforeWriting) {
  TempFolder folder;
  const std::string original = "{\"accounts\": [}";
  const std::string path = folder.write(kSettingsFile, original);
  const StockReportRepository repository(folder.path());
  EXPECT_THROW(_loadAppSettings(folder.path()), ReportError);
  EXPECT_THROW(repository.acceptDisclaimer(), ReportError);
  EXPECT_THROW(repository.setActiveAccount("main"), ReportError);
  EXPECT_THROW(repository.upsertWatchlistItem(WatchlistItem{"1", "一", ""}), ReportError);
  EXPECT_THROW(repository.deleteWatchlistItem("1"), ReportError);
  EXPECT_THROW(repository.updateAppConfig(AppConfig{}), ReportError);
  EXPECT_THROW(repository.upsertAccount(AppAccount::defaultAccount()), ReportError);
  EXPECT_EQ(TempFolder::readFile(path), original);
}

// A top-level array is not an error for the loader; it reads as empty settings.
TEST(SettingsStore, TopLevelArrayReadsAsEmptySettings) {
  TempFolder folder;
  folder.write(kSettingsFile, R"([{"id": "a"}])");
  EXPECT_EQ(_loadAppSettings(folder.path()), AppSettings::empty());
}


// Runs `work` in a child process; returns its pid. The child ends with status 0 when the work
// returned and 1 when it threw.
template <typename Work>
pid_t _inChild(Work work) {
  // The child runs the work and leaves through _exit, which skips destructors and atexit handlers
  // in the child's copy of the process; the parent gets the pid back at once.
  const pid_t pid = ::fork();
  if (pid == 0) {
    int status = 0;
    try {
      work();
    } catch (...) {
      // Any exception marks failure, not only ReportError; only the exit status reaches the
      // parent, not expectation results recorded in the child.
      status = 1;
    }
    ::_exit(status);
  }
  return pid;
}

int _exitStatus(pid_t pid) {
  int status = 0;
  // -1 stands for a failed wait or a child that did not exit normally, for example one ended by a
  // signal, so it never equals 0 or 1.
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Each writer makes this many changes, so each case expects 80 keys in the end.
constexpr int kChangesPerWriter = 40;

// Builds a distinct code for each writer and index: writer 1, index 5 gives 601005. Indices stay
// below 1000, so the two writers' codes never collide.
std::string _code(int writer, int index) {
  return std::to_string(600000 + writer * 1000 + index);
}

// Two processes change different keys of the same file at the same time; each change reads,
// edits and rewrites the whole file, so without a lock held across that one overwrites the
// other's changes.
TEST(SettingsStoreAcrossProcesses, TwoWritersOnOneFileKeepEveryChange) {
  struct Case {
    const char* name;
    std::function<void(const StockReportRepository&, int writer, int index)> change;
    std::function<std::vector<std::string>(const StockReportRepository&)> stored;
  };
  const Case cases[] = {
      {"watchlist items and accounts in user_accounts.json",
       [](const StockReportRepository& repository, int writer, int index) {
         if (writer == 0) {
           // Writer 0 adds watchlist items to the active account while writer 1 adds accounts, so
           // both edit the same settings file.
           repository.upsertWatchlistItem({.code = _code(writer, index), .name = "甲", .note = {}});
         } else {
           repository.upsertAccount({.id = _code(writer, index), .name = "乙", .watchlist = {}});
         }
       },
       [](const StockReportRepository& repository) {
         const AppSettings settings = _loadAppSettings(repository.root());
         std::vector<std::string> keys;
         for (const WatchlistItem& item : settings.activeAccount().watchlist) {
           keys.push_back(item.code);
         }
         for (const AppAccount& account : settings.accounts) {
           // The default account 'main' comes in with the first write and is not one of the
           // expected keys.
           if (account.id != "main") keys.push_back(account.id);
         }
         return keys;
       }},
      {"positions in manual_positions.json",
       [](const StockReportRepository& repository, int writer, int index) {
         HoldingRow row;
         row.code = _code(writer, index);
         repository.upsertHolding(row);
       },
       [](const StockReportRepository& repository) {
         std::vector<std::string> keys;
         const Json document = repository._readJsonObject(repository.layout().manualPositionsPath());
         for (const Json& position : document["positions"]) {
           keys.push_back(position["code"].get<std::string>());
         }
         return keys;
       }},
      {"rules in alert_rules.json, each taking the next free id",
       [](const StockReportRepository& repository, int writer, int index) {
         AlertRule rule;
         rule.code = _code(writer, index);
         rule.threshold = 10;
         repository.upsertAlertRule(rule);
       },
       [](const StockReportRepository& repository) {
         std::vector<std::string> keys;
         std::set<std::string> ids;
         for (const AlertRule& rule : _loadAlertRules(repository.root()).rules) {
           keys.push_back(rule.code);
           ids.insert(rule.id);
         }
         // No two rules got the same id (a skipped duplicate would be missing from the codes).
         EXPECT_EQ(ids.size(), keys.size());
         return keys;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const StockReportRepository repository(folder.path());
    std::vector<pid_t> writers;
    for (int writer = 0; writer < 2; ++writer) {
      // fork gives each child its own copy of the repository and the case, so only the file system
      // and its locks are shared; writer is captured by value so each child keeps its own number.
      writers.push_back(_inChild([&, writer] {
        for (int index = 0; index < kChangesPerWriter; ++index) c.change(repository, writer, index);
      }));
    }
    // Both children must exit with 0, meaning no change threw.
    for (const pid_t pid : writers) EXPECT_EQ(_exitStatus(pid), 0);

    // The stored order depends on how the writers interleaved, so both lists are sorted before
    // comparing.
    std::vector<std::string> stored = c.stored(repository);
    std::sort(stored.begin(), stored.end());
    std::vector<std::string> expected;
    for (int writer = 0; writer < 2; ++writer) {
      for (int index = 0; index < kChangesPerWriter; ++index) {
        expected.push_back(_code(writer, index));
      }
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(stored, expected);
  }
}

// The lock file sits beside the data file with a leading dot and a '.lock' suffix, and its
// permission bits are exactly owner read and write.
TEST(SettingsStoreAcrossProcesses, TheLockLivesInAHiddenOwnerOnlySideFile) {
  TempFolder folder;
  const StockReportRepository repository(folder.path());
  // One change is enough to create the lock side file.
  repository.updateAppConfig(AppConfig{});
  const std::string lock = FileUpdateLock::lockPathFor(repository.layout().appSettingsPath());
  EXPECT_EQ(lock, folder.path() + "/data-cache/app/.user_accounts.json.lock");
  struct stat info {};
  ASSERT_EQ(::stat(lock.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

}  // namespace
}  // namespace zorvane::store
