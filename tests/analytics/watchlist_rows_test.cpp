/*
 * Tests building watchlist rows for the snapshot's active account by matching its entries against
 * the whole shadow pool. It also tests the isWatchlisted and holdingForCode lookups.
 * withWatchlists builds two accounts and a forty-row pool with repeated and renamed codes, so
 * rank, name and price precedence can all be checked.
 */
#include "analytics/watchlist_row.h"

#include "analytics_fixtures.h"

#include <gtest/gtest.h>

namespace zorvane::analytics {
namespace {

using testing::holding;
using testing::shadowRow;
using testing::snapshotAt;

store::WatchlistItem item(std::string code, std::string name, std::string note = "") {
  return store::WatchlistItem{std::move(code), std::move(name), std::move(note)};
}

// The active account is "sim". Pool row i (1-based) gets code i zero-padded, price 10 + i and
// entry 10; rows 1, 5 and 10 are then given other codes.
snapshot::DashboardSnapshot withWatchlists() {
  auto snapshot = snapshotAt();
  store::AppAccount main{
      "main", "主账号", {item("600519", "茅台自选", "长线"), item("000003", "万科B")}};
  store::AppAccount other{"sim",
                          "模拟盘",
                          {item("300750", "宁德"), item("000002", "万科"), item("600036", "招行"),
                           item("000037", "第37")}};
  snapshot.settings.accounts = {main, other};
  snapshot.settings.activeAccountId = "sim";
  for (int i = 1; i <= 40; ++i) {
    char code[8];
    // %06d pads to six digits, so 1 becomes 000001.
    std::snprintf(code, sizeof code, "%06d", i);
    snapshot.shadowRows.push_back(shadowRow(code, 10 + i, 10));
  }
  snapshot.shadowRows[0].code = "300750";
  snapshot.shadowRows[0].name = "宁德时代";
  snapshot.shadowRows[0].pctChange = 2.5;
  snapshot.shadowRows[4].code = "600036";
  snapshot.shadowRows[4].name = "-";
  snapshot.shadowRows[9].code = "600036";  // the later occurrence wins
  snapshot.shadowRows[9].name = "-";
  return snapshot;
}

TEST(WatchlistRowsTest, EnrichesTheActiveAccountsEntriesFromTheWholePool) {
  // Rows follow the watchlist's order. shadowRank is the 1-based pool position, name and price
  // come from the pool row, and item keeps the watchlist's own entry.
  const auto rows = watchlistRows(withWatchlists());
  ASSERT_EQ(rows.size(), 4u);

  EXPECT_EQ(rows[0].code, "300750");
  EXPECT_EQ(rows[0].name, "宁德时代");
  EXPECT_DOUBLE_EQ(rows[0].price, 11);
  EXPECT_DOUBLE_EQ(rows[0].pctChange, 2.5);
  EXPECT_EQ(rows[0].shadowRank, 1);
  EXPECT_TRUE(rows[0].inShadowPool);
  EXPECT_EQ(rows[0].rankText(), "300750 · #1");
  EXPECT_EQ(rows[0].item.name, "宁德");

  EXPECT_EQ(rows[1].code, "000002");
  EXPECT_EQ(rows[1].shadowRank, 2);

  // Repeated code: last occurrence; the pool's placeholder name "-" is shown as it is.
  EXPECT_EQ(rows[2].shadowRank, 10);
  // Rank 10 is pool index 9, whose price is 10 + 10 = 20.
  EXPECT_DOUBLE_EQ(rows[2].price, 20);
  EXPECT_EQ(rows[2].name, "-");

  // 000037 sits at pool index 36, past the first ten rows, so the whole pool is searched.
  EXPECT_EQ(rows[3].shadowRank, 37);
  EXPECT_EQ(rows[3].rankText(), "000037 · #37");
}

TEST(WatchlistRowsTest, EntryOutsideThePoolKeepsItsOwnName) {
  auto snapshot = withWatchlists();
  snapshot.settings.activeAccountId = "main";
  // On "main", 600519 is absent from the pool: price and change stay 0, there is no rank, rankText
  // is just the code, and the watchlist name is kept.
  const auto rows = watchlistRows(snapshot);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].name, "茅台自选");
  EXPECT_DOUBLE_EQ(rows[0].price, 0);
  EXPECT_DOUBLE_EQ(rows[0].pctChange, 0);
  EXPECT_FALSE(rows[0].shadowRank.has_value());
  EXPECT_FALSE(rows[0].inShadowPool);
  EXPECT_EQ(rows[0].rankText(), "600519");
  EXPECT_EQ(rows[0].item.note, "长线");
  // 000003 is pool row 3, so it is marked as in the pool.
  EXPECT_TRUE(rows[1].inShadowPool);
}

TEST(WatchlistRowsTest, EmptyWatchlistsAndNoAccounts) {
  auto snapshot = snapshotAt();
  EXPECT_TRUE(watchlistRows(snapshot).empty());
  // With no accounts at all there is no active account, and the helpers must still return nothing.
  snapshot.settings.accounts.clear();
  EXPECT_TRUE(watchlistRows(snapshot).empty());
  EXPECT_FALSE(isWatchlisted(snapshot, "600519"));
}

TEST(WatchlistRowsTest, IsWatchlistedLooksAtTheActiveAccountOnly) {
  const auto snapshot = withWatchlists();
  EXPECT_TRUE(isWatchlisted(snapshot, "000037"));
  EXPECT_FALSE(isWatchlisted(snapshot, "600519"));  // on the other account's list
  // Codes match as exact strings, so 00037 does not match 000037.
  EXPECT_FALSE(isWatchlisted(snapshot, "00037"));
}

TEST(WatchlistRowsTest, HoldingForCodeSkipsClosedPositions) {
  auto snapshot = snapshotAt();
  auto closed = holding("600519", 1500, 0, 0, "closed");
  auto open = holding("600519", 1600);
  open.shares = 100;
  // The first position that is not closed with a matching code wins: 1600 beats the closed 1500
  // and the later 1700.
  snapshot.positions = {closed, holding("000001", 10), open, holding("600519", 1700)};
  const auto found = holdingForCode(snapshot, "600519");
  ASSERT_TRUE(found.has_value());
  EXPECT_DOUBLE_EQ(found->buyPrice, 1600);

  snapshot.positions = {closed};
  EXPECT_FALSE(holdingForCode(snapshot, "600519").has_value());
  EXPECT_FALSE(holdingForCode(snapshot, "000009").has_value());
}

}  // namespace
}  // namespace zorvane::analytics
