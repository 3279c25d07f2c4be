// The account page: current-account marking, the account callbacks, the "设为当前" flow and the
// watchlist rows.

#include "screens/account/account_page.h"
#include "screens/account/account_row_tile.h"
#include "screens/account/account_watchlist_row.h"
#include "screens/kit/badge_pill.h"
#include "screens/kit/elided_label.h"
#include "screens/kit/palette.h"
#include "screens/manage_fixture.h"
#include "screens/table/painted_row_list.h"
#include "store/stock_report_repository.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QToolButton>

namespace zorvane::screens {
namespace {

using screens::Palette;

// The active account is second in the list, so the tests can tell list order apart from current
// marking. One of swing's three codes is absent from the shadow report written in SetUp.
constexpr const char* kTwoAccounts = R"({
  "active_account_id": "swing",
  "accounts": [
    {"id": "main", "name": "主账号", "watchlist": [{"code": "600519", "name": "茅台", "note": "长线"}]},
    {"id": "swing", "name": "短线账户", "watchlist": [
      {"code": "000001", "name": "平安"},
      {"code": "300750", "name": "宁德时代", "note": "等回调"},
      {"code": "688981", "name": "中芯"}]}
  ]})";

// The fixture writes a shadow report and an accounts file into a project folder. It records every
// PageActions callback, so tests can assert which ones fired and with which account id.
class AccountPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Stops the test before any write if the folder could not be made.
    ASSERT_TRUE(folder_.valid());
    // The report covers two of swing's three codes. The price 201.456 and change -1.2 later check
    // rounding and the falling colour.
    folder_.writeShadowReport(R"([
      {"code": "300750", "name": "宁德时代", "price": 201.456, "pct_chg": -1.2},
      {"code": "000001", "name": "平安银行", "price": 10.5, "pct_chg": 0}])");
    folder_.write("/data-cache/app/user_accounts.json", kTwoAccounts);

    // setActiveAccount receives a QString id, while edit and delete receive the whole AppAccount,
    // so the recording vectors hold different types.
    actions_.setActiveAccount = [this](const QString& id) { setCurrentCalls_.push_back(id); };
    actions_.addAccount = [this] { ++addCalls_; };
    actions_.editAccount = [this](const store::AppAccount& account) {
      editCalls_.push_back(account.id);
    };
    actions_.deleteAccount = [this](const store::AppAccount& account) {
      deleteCalls_.push_back(account.id);
    };
  }

  testing::ProjectFolder folder_;
  screens::PageActions actions_;
  std::vector<QString> setCurrentCalls_;
  int addCalls_ = 0;
  std::vector<std::string> editCalls_;
  std::vector<std::string> deleteCalls_;
};

// Rows follow the file's account order; the current account is not moved first.
TEST_F(AccountPageTest, MarksTheCurrentAccountAndCallsBack) {
  AccountPage page(actions_);
  page.setSnapshot(folder_.load());

  const auto rows = page.accountRows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->nameLabel()->text(), "主账号");
  EXPECT_FALSE(rows[0]->isCurrent());
  EXPECT_EQ(rows[0]->badge(), nullptr);
  EXPECT_TRUE(rows[0]->setCurrentButton()->isEnabled());
  EXPECT_TRUE(rows[1]->isCurrent());
  ASSERT_NE(rows[1]->badge(), nullptr);
  EXPECT_EQ(rows[1]->badge()->label(), "当前账号");
  EXPECT_EQ(rows[1]->badge()->tone(), Palette::red());
  EXPECT_FALSE(rows[1]->setCurrentButton()->isEnabled());
  EXPECT_EQ(rows[1]->editButton()->toolTip(), "编辑账号");

  rows[0]->setCurrentButton()->click();
  // The current account's button is disabled, so only the click on main reaches setCurrentCalls_.
  rows[1]->setCurrentButton()->click();  // disabled: nothing happens
  rows[1]->editButton()->click();
  page.addButton()->click();
  EXPECT_EQ(setCurrentCalls_, std::vector<QString>{"main"});
  EXPECT_EQ(editCalls_, std::vector<std::string>{"swing"});
  EXPECT_EQ(addCalls_, 1);

  // Any account but the current one can be deleted.
  EXPECT_EQ(rows[1]->deleteButton(), nullptr);
  // The current row has no delete button at all, not just a disabled one.
  ASSERT_NE(rows[0]->deleteButton(), nullptr);
  EXPECT_EQ(rows[0]->deleteButton()->text(), "删除账号");
  rows[0]->deleteButton()->click();
  EXPECT_EQ(deleteCalls_, std::vector<std::string>{"main"});
}

// The callback writes through the repository and reloads the page. It needs the page, but the page
// needs actions first, so `shown` is filled in after construction.
TEST_F(AccountPageTest, SetCurrentFlowSwitchesTheWatchlist) {
  // What the screen controller does with the callback: store, reload, rebuild the page.
  AccountPage* shown = nullptr;
  actions_.setActiveAccount = [&](const QString& id) {
    store::StockReportRepository(folder_.root()).setActiveAccount(id.toStdString());
    shown->setSnapshot(folder_.load());
  };
  AccountPage page(actions_);
  shown = &page;
  page.setSnapshot(folder_.load());
  EXPECT_EQ(page.watchlistCaptionText(), "短线账户 · 3 只");

  // The rebuild runs inside the click. The rows are therefore fetched again below rather than
  // reusing the old ones.
  page.accountRows()[0]->setCurrentButton()->click();
  EXPECT_EQ(page.watchlistCaptionText(), "主账号 · 1 只");
  const auto rows = page.accountRows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_TRUE(rows[0]->isCurrent());
  EXPECT_FALSE(rows[0]->setCurrentButton()->isEnabled());
  EXPECT_FALSE(rows[1]->isCurrent());
  EXPECT_TRUE(rows[1]->setCurrentButton()->isEnabled());
  EXPECT_EQ(page.watchlistRows().front().code, "600519");
}

// Rows keep the watchlist's order. The name comes from the shadow report when the code is there,
// so the pool's name replaces the one stored in the account.
TEST_F(AccountPageTest, WatchlistRowsWithAndWithoutShadowData) {
  AccountPage page(actions_);
  page.setSnapshot(folder_.load());
  const auto& rows = page.watchlistRows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(page.watchlist()->rowCount(), 3);

  // In the pool, rising or flat: rank, price and change in red; empty note shows "-".
  EXPECT_EQ(rows[0].name, "平安银行");
  EXPECT_EQ(AccountWatchlistRow::rankCell(rows[0]), "000001 · #2");
  // Prices show two decimals: 10.5 becomes "10.50" and 201.456 rounds to "201.46".
  EXPECT_EQ(AccountWatchlistRow::priceCell(rows[0]), "10.50");
  EXPECT_EQ(AccountWatchlistRow::changeCell(rows[0]), "0.00%");
  EXPECT_EQ(AccountWatchlistRow::changeColor(rows[0]), Palette::red());
  EXPECT_EQ(AccountWatchlistRow::noteCell(rows[0]), "-");
  // Falling: green.
  EXPECT_EQ(AccountWatchlistRow::priceCell(rows[1]), "201.46");
  EXPECT_EQ(AccountWatchlistRow::changeCell(rows[1]), "-1.20%");
  EXPECT_EQ(AccountWatchlistRow::changeColor(rows[1]), Palette::green());
  EXPECT_EQ(AccountWatchlistRow::noteCell(rows[1]), "等回调");
  // Not in the pool: its own name, "未入影子池", "-" price and a red "-" change.
  EXPECT_EQ(rows[2].name, "中芯");
  EXPECT_EQ(AccountWatchlistRow::rankCell(rows[2]), "未入影子池");
  EXPECT_EQ(AccountWatchlistRow::priceCell(rows[2]), "-");
  EXPECT_EQ(AccountWatchlistRow::changeCell(rows[2]), "-");
  // A code outside the pool gets the same red change colour as a flat one.
  EXPECT_EQ(AccountWatchlistRow::changeColor(rows[2]), Palette::red());
}

TEST_F(AccountPageTest, SingleDefaultAccountWithoutWatchlist) {
  // An empty object in the accounts file yields one default account, which is current and has an
  // empty watchlist.
  folder_.write("/data-cache/app/user_accounts.json", "{}");
  AccountPage page(actions_);
  page.setSnapshot(folder_.load());
  const auto rows = page.accountRows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_TRUE(rows[0]->isCurrent());
  EXPECT_FALSE(rows[0]->setCurrentButton()->isEnabled());
  EXPECT_EQ(page.watchlistCaptionText(), "主账号 · 0 只");
  EXPECT_EQ(page.watchlist()->rowCount(), 0);
}

}  // namespace
}  // namespace zorvane::screens
