/*
 * Exercises reading and editing the manual positions file through HoldingRow and
 * StockReportRepository. HoldingRow::fromJson reads one position with fallbacks and keeps the
 * whole object in raw. _loadPositions turns the file into rows, and upsertHolding and
 * deleteHolding rewrite the whole file, merging a row's fields back into its stored object. With
 * pinnedClock the written timestamps and buy dates are the same on each run, so rewritten files
 * can be compared byte for byte. The FailedPositionWrite fixture checks that a failing write
 * leaves the file and its folder as they were.
 */
#include "store/holding_row.h"
#include "store/json_file.h"
#include "store/report_error.h"
#include "store/stock_report_repository.h"
#include "store_test_support.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace zorvane::store {
namespace {

using testing::pinnedClock;
using testing::TempFolder;

// The path is relative to the folder root and is joined directly to folder.path(), so it keeps its
// leading slash.
const char* const kPositionsFile = "/data-cache/manual-trading/manual_positions.json";

// Parses a JSON literal and reads it as one position, for the table-driven cases.
HoldingRow rowFrom(const char* json) { return HoldingRow::fromJson(Json::parse(json)); }

TEST(HoldingRowFromJson, ReadsFieldsWithTheirFallbacks) {
  // Only code is given: a numeric code becomes its decimal text, side defaults to BUY, name to
  // "-", numbers to 0 and texts to empty.
  const HoldingRow bare = rowFrom(R"({"code": 600519})");
  EXPECT_EQ(bare.code, "600519");
  EXPECT_EQ(bare.name, "-");
  EXPECT_EQ(bare.side, "BUY");
  EXPECT_EQ(bare.buyPrice, 0);
  EXPECT_EQ(bare.shares, 0);
  EXPECT_EQ(bare.buyDate, "");
  EXPECT_EQ(bare.hardStop, 0);
  EXPECT_EQ(bare.targetPrice, 0);
  EXPECT_EQ(bare.note, "");
  // raw keeps the parsed object unchanged, numeric code included.
  EXPECT_EQ(bare.raw, Json::parse(R"({"code": 600519})"));

  // The code is trimmed, side keeps its case as written, a price string is read as a number, and
  // unknown keys survive in raw.
  const HoldingRow full = rowFrom(
      R"({"code": " 000001 ", "name": "平安银行", "side": "closed", "buy_price": "12.5",
          "shares": 300, "buy_date": "2026-05-06", "custom": [1]})");
  EXPECT_EQ(full.code, "000001");
  EXPECT_EQ(full.name, "平安银行");
  EXPECT_EQ(full.side, "closed");
  EXPECT_EQ(full.buyPrice, 12.5);
  EXPECT_EQ(full.shares, 300);
  EXPECT_EQ(full.buyDate, "2026-05-06");
  EXPECT_EQ(full.raw["custom"], Json::parse("[1]"));
}

TEST(HoldingRowFromJson, PriceLinesAndNoteTakeTheFirstGivenSource) {
  struct Case {
    const char* json;
    double hardStop;
    double targetPrice;
    const char* note;
  };
  // The hard stop comes from hard_stop, then stop_loss, then risk_plan.hard_stop. The target comes
  // from target_price, then the first element of the risk_plan take-profit zone. The note comes
  // from note, then risk_plan.note. Only null or absence moves on to the next source; a blank note
  // does not.
  const Case cases[] = {
      {R"({"hard_stop": 9.5, "stop_loss": 8, "risk_plan": {"hard_stop": 7}})", 9.5, 0, ""},
      {R"({"hard_stop": null, "stop_loss": 8, "risk_plan": {"hard_stop": 7}})", 8, 0, ""},
      {R"({"risk_plan": {"hard_stop": "7.25"}})", 7.25, 0, ""},
      // A given but unreadable value is not passed over.
      {R"({"hard_stop": "abc", "stop_loss": 8})", 0, 0, ""},
      {R"({"target_price": null, "risk_plan": {"first_take_profit_zone": [12.5, 13]}})", 0, 12.5,
       ""},
      {R"({"target_price": "11", "risk_plan": {"first_take_profit_zone": [12.5]}})", 0, 11, ""},
      {R"({"risk_plan": {"first_take_profit_zone": []}})", 0, 0, ""},
      {R"({"risk_plan": {"first_take_profit_zone": 12}})", 0, 0, ""},
      {R"({"note": null, "risk_plan": {"note": "计划备注"}})", 0, 0, "计划备注"},
      {R"({"note": "  ", "risk_plan": {"note": "计划备注"}})", 0, 0, ""},
      {R"({"note": "自己的", "risk_plan": "not an object"})", 0, 0, "自己的"},
  };
  for (const Case& c : cases) {
    const HoldingRow row = rowFrom(c.json);
    EXPECT_EQ(row.hardStop, c.hardStop) << c.json;
    EXPECT_EQ(row.targetPrice, c.targetPrice) << c.json;
    EXPECT_EQ(row.note, c.note) << c.json;
  }
}

TEST(HoldingRowTexts, SideLabelAndShareText) {
  // A default row has no shares, so shareText shows the dash.
  HoldingRow row;
  EXPECT_EQ(row.sideLabel(), "持有");
  EXPECT_EQ(row.shareText(), "数量 -");
  // isClosed compares side with "closed" ignoring case; any other side, such as SOLD, gets the
  // held label.
  for (const char* side : {"CLOSED", "closed", "Closed"}) {
    EXPECT_TRUE(row.copyWith({.side = side}).isClosed()) << side;
    EXPECT_EQ(row.copyWith({.side = side}).sideLabel(), "已卖出") << side;
  }
  EXPECT_EQ(row.copyWith({.side = "SOLD"}).sideLabel(), "持有");
  // Shares are rounded to a whole number for display, so 1500.5 becomes 1501, and a negative count
  // shows the dash just as zero does.
  EXPECT_EQ(row.copyWith({.shares = 1000}).shareText(), "数量 1000");
  EXPECT_EQ(row.copyWith({.shares = 1500.5}).shareText(), "数量 1501");
  EXPECT_EQ(row.copyWith({.shares = -5}).shareText(), "数量 -");
}

TEST(HoldingRowCopyWith, ChangesOnlyTheGivenFields) {
  const HoldingRow row = rowFrom(R"({"code": "600519", "name": "茅台", "extra": 1})");
  // copyWith takes designated initialisers, so any field not named keeps the source row's value.
  const HoldingRow changed = row.copyWith({.name = "贵州茅台", .buyPrice = 1500.0});
  EXPECT_EQ(changed.code, "600519");
  EXPECT_EQ(changed.name, "贵州茅台");
  EXPECT_EQ(changed.buyPrice, 1500.0);
  // raw is carried over as it was, and the source row itself is left untouched.
  EXPECT_EQ(changed.raw, row.raw);
  EXPECT_EQ(row.name, "茅台");
}

TEST(LoadPositions, KeepsFileOrderAndDropsRowsWithoutCode) {
  TempFolder folder;
  // With no file at all, loading gives an empty list rather than an error.
  EXPECT_TRUE(_loadPositions(folder.path()).empty());

  folder.write(kPositionsFile, R"({"positions": [
    {"code": "600519", "side": "CLOSED"}, "text", 12, {"code": "  "}, {"name": "无代码"},
    {"code": "000001"}, {"code": "600519"}]})");
  // Non-objects, blank codes and entries without a code are dropped, and duplicate codes are kept
  // in file order.
  const std::vector<HoldingRow> rows = _loadPositions(folder.path());
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].code, "600519");
  EXPECT_EQ(rows[0].side, "CLOSED");
  EXPECT_EQ(rows[1].code, "000001");
  EXPECT_EQ(rows[2].code, "600519");

  // A positions value that is not an array gives no rows.
  folder.write(kPositionsFile, R"({"positions": {"code": "600519"}})");
  EXPECT_TRUE(_loadPositions(folder.path()).empty());
}

TEST(LoadPositions, ZeroByteFileFails) {
  TempFolder folder;
  folder.write(kPositionsFile, "");
  // Unlike a missing file, an empty file cannot be decoded and raises ReportError.
  EXPECT_THROW(_loadPositions(folder.path()), ReportError);
}

// The whole rewritten file, byte for byte: unknown keys keep their places, known keys that are
// new go to the end, an element that is not an object is rewritten as {}.
TEST(UpsertHolding, RewritesTheWholeFileKeepingUnknownKeys) {
  TempFolder folder;
  folder.write(kPositionsFile, R"({
  "owner": "我",
  "positions": [
    {"code": "600519", "name": "贵州茅台", "custom": {"x": 1}, "side": "BUY",
     "buy_price": 1500, "shares": 100, "risk_plan": {"hard_stop": 1400.5, "extra": "keep"}},
    "junk"
  ],
  "version": 3
})");
  // The top-level keys owner and version are not position data and must keep their places.
  const StockReportRepository repository(folder.path());
  const HoldingRow read = _loadPositions(folder.path()).at(0);
  EXPECT_EQ(read.hardStop, 1400.5);
  // Only buy price and hard stop change; the hard stop was read from risk_plan.hard_stop, so the
  // new value is written back there.
  repository.upsertHolding(read.copyWith({.buyPrice = 1510.25, .hardStop = 1450.0}), pinnedClock());

  // Numbers written from the row's double fields gain a decimal point, so shares 100 becomes
  // 100.0. market, buy_date, source and updated_at are added after the existing keys, and the
  // file-level updated_at goes after version.
  EXPECT_EQ(folder.read(kPositionsFile), R"({
  "owner": "我",
  "positions": [
    {
      "code": "600519",
      "name": "贵州茅台",
      "custom": {
        "x": 1
      },
      "side": "BUY",
      "buy_price": 1510.25,
      "shares": 100.0,
      "risk_plan": {
        "hard_stop": 1450.0,
        "extra": "keep"
      },
      "market": "A-share",
      "buy_date": "2026-05-08",
      "source": "user_manual_input",
      "updated_at": "2026-05-08T14:03:55.120"
    },
    {}
  ],
  "version": 3,
  "updated_at": "2026-05-08T14:03:55.120"
})");
}

TEST(UpsertHolding, NewPositionOnMissingFile) {
  TempFolder folder;
  const StockReportRepository repository(folder.path());
  HoldingRow row;
  // A new row with zero shares, both price lines and a note shows how a fresh entry is laid out.
  row = row.copyWith({.code = "000001", .name = "平安银行", .side = "BUY", .buyPrice = 10.0,
                      .shares = 0.0, .hardStop = 9.5, .targetPrice = 12.0, .note = "试仓"});
  repository.upsertHolding(row, pinnedClock());

  // A new file starts with updated_at, and a new position takes a fixed key order. Zero shares are
  // written as null, the note appears both at top level and in risk_plan, and the target becomes a
  // one-element take-profit zone.
  EXPECT_EQ(folder.read(kPositionsFile), R"({
  "updated_at": "2026-05-08T14:03:55.120",
  "positions": [
    {
      "code": "000001",
      "name": "平安银行",
      "market": "A-share",
      "side": "BUY",
      "buy_date": "2026-05-08",
      "buy_price": 10.0,
      "shares": null,
      "source": "user_manual_input",
      "updated_at": "2026-05-08T14:03:55.120",
      "note": "试仓",
      "risk_plan": {
        "hard_stop": 9.5,
        "first_take_profit_zone": [
          12.0
        ],
        "note": "试仓"
      }
    }
  ]
})");
  // Reading back maps null shares to 0 and finds the price lines through risk_plan, so the round
  // trip holds.
  const HoldingRow back = _loadPositions(folder.path()).at(0);
  EXPECT_EQ(back.shares, 0);
  EXPECT_EQ(back.hardStop, 9.5);
  EXPECT_EQ(back.targetPrice, 12.0);
  EXPECT_EQ(back.note, "试仓");
  EXPECT_EQ(back.buyDate, "2026-05-08");
}

TEST(UpsertHolding, KeepsGivenMarketSourceAndBuyDate) {
  TempFolder folder;
  // The stored entry already has market, source, buy_date and a note, plus a null market_note.
  folder.write(kPositionsFile, R"({"positions": [{"code": "1", "market": "HK", "source": "import",
    "market_note": null, "buy_date": "2026-01-02", "note": "旧备注"}]})");
  const StockReportRepository repository(folder.path());
  // The row is written back with an empty note and with both price lines at zero.
  repository.upsertHolding(_loadPositions(folder.path()).at(0).copyWith({.note = ""}),
                           pinnedClock());
  const Json stored = readJsonFile(folder.path() + kPositionsFile)["positions"][0];
  EXPECT_EQ(stored["market"], "HK");
  EXPECT_EQ(stored["source"], "import");
  EXPECT_EQ(stored["buy_date"], "2026-01-02");
  // An empty note leaves the stored one as it was.
  EXPECT_EQ(stored["note"], "旧备注");
  // With both price lines zero and none stored before, no risk_plan is created.
  EXPECT_FALSE(stored.contains("risk_plan"));
}

TEST(UpsertHolding, MatchesFirstCodeOnlyAndAppendsUnknownCodes) {
  TempFolder folder;
  folder.write(kPositionsFile, R"({"positions": [
    {"code": "A", "name": "first"}, {"code": "B"}, {"code": "A", "name": "second"}]})");
  const StockReportRepository repository(folder.path());
  HoldingRow row;
  // Only the first entry with a matching code is replaced, and a code not in the file is appended
  // at the end.
  repository.upsertHolding(row.copyWith({.code = "A", .name = "edited"}), pinnedClock());
  repository.upsertHolding(row.copyWith({.code = "C", .name = "new"}), pinnedClock());

  std::vector<std::string> names;
  for (const HoldingRow& r : _loadPositions(folder.path())) names.push_back(r.code + ":" + r.name);
  // B has no name, so it reads as "-", and the second A is left as it was.
  EXPECT_EQ(names, (std::vector<std::string>{"A:edited", "B:-", "A:second", "C:new"}));
}

TEST(UpsertHolding, EditedCodeLeavesTheOldEntry) {
  TempFolder folder;
  folder.write(kPositionsFile, R"({"positions": [{"code": "600519", "name": "茅台"}]})");
  const StockReportRepository repository(folder.path());
  const HoldingRow read = _loadPositions(folder.path()).at(0);
  // Upsert matches by the row's current code, so a changed code adds an entry instead of renaming
  // the old one.
  repository.upsertHolding(read.copyWith({.code = "600520"}), pinnedClock());
  const std::vector<HoldingRow> rows = _loadPositions(folder.path());
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].code, "600519");
  EXPECT_EQ(rows[1].code, "600520");
}

// A saved hard stop or target price reads back as saved, whichever key the position was read
// from; a cleared one (0) reads back as cleared. The key that wins on reading keeps its name and
// every other key stays.
TEST(UpsertHolding, SavedPriceLinesReadBackAsSaved) {
  struct Case {
    const char* name;
    const char* position;
    double hardStop;
    double targetPrice;
    const char* expectedStored;
  };
  // Each case gives a stored position, the new price lines and the expected price-line keys after
  // the write. The key that reading would pick gets the new value, and a non-zero value is also
  // put into risk_plan. A cleared value is written only to the winning key, as 0.0 or an empty
  // zone, so no lower-priority key shows through on reread.
  const Case cases[] = {
      {"top-level stop_loss", R"({"code": "A", "stop_loss": 58.33})", 60, 0,
       R"({"code":"A","stop_loss":60.0,"risk_plan":{"hard_stop":60.0}})"},
      {"top-level hard_stop beside stop_loss",
       R"({"code": "A", "hard_stop": 9.5, "stop_loss": 9.4})", 9.8, 0,
       R"({"code":"A","hard_stop":9.8,"stop_loss":9.4,"risk_plan":{"hard_stop":9.8}})"},
      {"null hard_stop falls to stop_loss", R"({"code": "A", "hard_stop": null, "stop_loss": 8})",
       7.5, 0, R"({"code":"A","hard_stop":null,"stop_loss":7.5,"risk_plan":{"hard_stop":7.5}})"},
      {"plan only", R"({"code": "A", "risk_plan": {"hard_stop": 9.0}})", 9.2, 0,
       R"({"code":"A","risk_plan":{"hard_stop":9.2}})"},
      {"cleared top-level hard_stop", R"({"code": "A", "hard_stop": 9.5, "risk_plan": {"hard_stop": 9}})",
       0, 0, R"({"code":"A","hard_stop":0.0,"risk_plan":{"hard_stop":9}})"},
      {"cleared plan hard stop", R"({"code": "A", "risk_plan": {"hard_stop": 9.0, "x": 1}})", 0, 0,
       R"({"code":"A","risk_plan":{"hard_stop":0.0,"x":1}})"},
      {"top-level target_price", R"({"code": "A", "target_price": 11})", 0, 12.5,
       R"({"code":"A","target_price":12.5,"risk_plan":{"first_take_profit_zone":[12.5]}})"},
      {"cleared target_price", R"({"code": "A", "target_price": 11})", 0, 0,
       R"({"code":"A","target_price":0.0})"},
      {"cleared plan target zone",
       R"({"code": "A", "risk_plan": {"first_take_profit_zone": [12.5, 13]}})", 0, 0,
       R"({"code":"A","risk_plan":{"first_take_profit_zone":[]}})"},
      {"unreadable top-level hard_stop still wins", R"({"code": "A", "hard_stop": "abc", "stop_loss": 8})",
       9, 0, R"({"code":"A","hard_stop":9.0,"stop_loss":8,"risk_plan":{"hard_stop":9.0}})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh folder per case keeps one case's writes out of the next.
    TempFolder folder;
    // The case's position is wrapped as the only element of positions.
    folder.write(kPositionsFile, std::string(R"({"positions": [)") + c.position + "]}");
    const StockReportRepository repository(folder.path());
    const HoldingRow read = _loadPositions(folder.path()).at(0);
    repository.upsertHolding(read.copyWith({.hardStop = c.hardStop, .targetPrice = c.targetPrice}),
                             pinnedClock());

    const HoldingRow back = _loadPositions(folder.path()).at(0);
    EXPECT_EQ(back.hardStop, c.hardStop);
    EXPECT_EQ(back.targetPrice, c.targetPrice);
    // Only the price-line keys are compared; the rest of the rewrite is covered above.
    Json stored = readJsonFile(folder.path() + kPositionsFile)["positions"][0];
    Json priceLines = Json::object();
    // Other keys, such as market and updated_at, are left out of the comparison.
    for (const auto& [key, value] : stored.items()) {
      if (key == "code" || key == "hard_stop" || key == "stop_loss" || key == "target_price" ||
          key == "risk_plan") {
        priceLines[key] = value;
      }
    }
    // Comparing dump() texts also checks key order and whether a number is written as 60.0 or 60.
    EXPECT_EQ(priceLines.dump(), Json::parse(c.expectedStored).dump());
  }
}

// Numbers no double holds read as the lenient readers take them, yet are written back exactly
// as they were, so a change to another position can be saved.
TEST(UpsertHolding, KeepsNumbersNoDoubleHoldsAsWritten) {
  TempFolder folder;
  // 1e400 and -1E+999 overflow a double, and the long integer is beyond 64 bits.
  const std::string path = folder.write(kPositionsFile, R"({"positions": [
    {"code": "A", "shares": 1e400, "lots": -123456789012345678901234567890,
     "risk_plan": {"hard_stop": -1E+999, "levels": [2e308, 1.5]}},
    {"code": "B", "shares": 100}]})");
  const StockReportRepository repository(folder.path());
  const auto positions = _loadPositions(folder.path());
  ASSERT_EQ(positions.size(), 2u);
  // Overflowing values read as signed infinity, and the long integer reads both as its exact digit
  // text and as the nearest double.
  EXPECT_EQ(positions[0].shares, std::numeric_limits<double>::infinity());
  EXPECT_EQ(positions[0].hardStop, -std::numeric_limits<double>::infinity());
  EXPECT_EQ(_stringValue(positions[0].raw["lots"]), "-123456789012345678901234567890");
  EXPECT_EQ(_numberValue(positions[0].raw["lots"]), -123456789012345678901234567890.0);

  // The three writes touch only B and C: B is edited, and C is added and then deleted, so A must
  // come through every rewrite.
  repository.upsertHolding(positions[1].copyWith({.shares = 200}), pinnedClock());
  repository.upsertHolding(HoldingRow{}.copyWith({.code = "C", .shares = 300}), pinnedClock());
  repository.deleteHolding("C", pinnedClock());
  const std::string text = TempFolder::readFile(path);
  // A's numbers must appear with their original spelling, exponent case and sign included.
  EXPECT_NE(text.find(R"("shares": 1e400,)"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("lots": -123456789012345678901234567890,)"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("hard_stop": -1E+999,)"), std::string::npos) << text;
  EXPECT_NE(text.find("2e308,"), std::string::npos) << text;
  const auto reread = _loadPositions(folder.path());
  ASSERT_EQ(reread.size(), 2u);
  // A reads back equal field for field, raw included.
  EXPECT_EQ(reread[0], positions[0]);
  EXPECT_EQ(reread[1].shares, 200);
}

TEST(DeleteHolding, RemovesEveryEntryWithTheCodeAndKeepsOtherKeys) {
  TempFolder folder;
  // There are two entries for A, one with a padded code, plus a non-object and an unrelated
  // top-level key.
  folder.write(kPositionsFile, R"({"meta": {"v": 1}, "positions": [
    {"code": "A", "x": 1}, 7, {"code": "B", "extra": [1]}, {"code": " A "}]})");
  // Deleting matches the trimmed code, so " A " goes too. The non-object 7 is rewritten as {}, and
  // B keeps its extra key.
  StockReportRepository(folder.path()).deleteHolding("A", pinnedClock());
  EXPECT_EQ(folder.read(kPositionsFile), R"({
  "meta": {
    "v": 1
  },
  "positions": [
    {},
    {
      "code": "B",
      "extra": [
        1
      ]
    }
  ],
  "updated_at": "2026-05-08T14:03:55.120"
})");
}

TEST(DeleteHolding, MissingFileIsWrittenWithNoPositions) {
  TempFolder folder;
  // Deleting from a missing file still writes one, with an empty positions list and the timestamp.
  StockReportRepository(folder.path()).deleteHolding("A", pinnedClock());
  EXPECT_EQ(folder.read(kPositionsFile), R"({
  "updated_at": "2026-05-08T14:03:55.120",
  "positions": []
})");
}

// The fixture holds a one-position file; each test tries a write that must fail, then checks that
// nothing changed.
class FailedPositionWrite : public ::testing::Test {
 protected:
  void SetUp() override { path_ = folder_.write(kPositionsFile, original_); }
  // Compares the file byte for byte and counts the entries in its folder.
  void expectUnchanged() {
    EXPECT_EQ(TempFolder::readFile(path_), original_);
    // Nothing else was left in the folder (but the side file that carries the write lock).
    int entries = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(path_).parent_path())) {
      if (entry.path().filename() != ".manual_positions.json.lock") ++entries;
    }
    // One entry means only the positions file remains; any leftover temporary file from an aborted
    // write would raise the count.
    EXPECT_EQ(entries, 1);
  }

  TempFolder folder_;
  std::string original_ = "{\n  \"positions\": [{\"code\": \"A\", \"buy_price\": 1}]\n}\n";
  std::string path_;
};

TEST_F(FailedPositionWrite, NonFiniteNumberFailsBeforeTouchingTheFile) {
  const StockReportRepository repository(folder_.path());
  HoldingRow row;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // NaN and infinity cannot be written as JSON, so each upsert must throw, whether the code
  // already exists, as A does, or not.
  EXPECT_ANY_THROW(repository.upsertHolding(row.copyWith({.code = "A", .buyPrice = nan})));
  EXPECT_ANY_THROW(repository.upsertHolding(row.copyWith({.code = "B", .shares = inf})));
  EXPECT_ANY_THROW(repository.upsertHolding(row.copyWith({.code = "C", .targetPrice = inf})));
  expectUnchanged();
}

TEST_F(FailedPositionWrite, TheErrorNamesTheFieldAndTheFile) {
  const StockReportRepository repository(folder_.path());
  HoldingRow row;
  try {
    // This uses the overload without a clock. The message gives the element path, the field, the
    // value and the file path.
    repository.upsertHolding(row.copyWith({.code = "A", .shares = std::numeric_limits<double>::infinity()}));
    ADD_FAILURE() << "no error";
  } catch (const std::invalid_argument& error) {
    EXPECT_EQ(std::string(error.what()),
              "positions[0].shares: JSON cannot hold the non-finite number Infinity: " + path_);
  }
  expectUnchanged();
}

TEST_F(FailedPositionWrite, UndecodableFileFailsBeforeWriting) {
  // A truncated JSON text replaces the fixture's file before the repository is built.
  original_ = "{\"positions\": [";
  path_ = folder_.write(kPositionsFile, original_);
  const StockReportRepository repository(folder_.path());
  HoldingRow row;
  // Both upsert and delete must refuse to rewrite a file they cannot decode.
  EXPECT_THROW(repository.upsertHolding(row.copyWith({.code = "A"})), ReportError);
  EXPECT_THROW(repository.deleteHolding("A"), ReportError);
  expectUnchanged();
}

// A write that fails half-way (the file-size limit is hit) leaves the previous file intact.
TEST_F(FailedPositionWrite, InterruptedWriteLeavesThePreviousFile) {
  const StockReportRepository repository(folder_.path());
  HoldingRow row;
  // The 4096-character note makes the new file larger than the 256-byte limit set below.
  row = row.copyWith({.code = "B", .name = "很长的名字", .note = std::string(4096, 'x')});

  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Exceeding the file-size limit raises SIGXFSZ, which would end the process; ignoring it makes
  // the write fail with an error instead.
  auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 256;
  // From here, any write past 256 bytes fails, while the shorter original file stays within the
  // limit.
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  bool failed = false;
  try {
    repository.upsertHolding(row, pinnedClock());
  } catch (const std::exception&) {
    failed = true;
  }
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_TRUE(failed);
  expectUnchanged();
}

}  // namespace
}  // namespace zorvane::store
