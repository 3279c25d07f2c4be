/*
 * Checks the holding, watchlist and account editor dialogs and the confirm dialog. Each editor is
 * built with an optional stored value, absent for an add, and the holding and account editors also
 * take a clock function, so their dates and ids come out fixed. Tests fill the fields, click save
 * and read result() and validationMessage(); result() stays empty on a refusal. The modal helpers
 * are driven by a zero-delay timer that finds the open modal through QApplication and answers it
 * while the helper's event loop runs.
 */
#include "screens/editors/account_editor_dialog.h"
#include "screens/editors/holding_editor_dialog.h"
#include "screens/editors/watchlist_editor_dialog.h"
#include "screens/kit/confirm_dialog.h"
#include "screens/kit/holding_choice_field.h"
#include "screens/kit/holding_text_field.h"
#include "screens/kit/icon_button.h"
#include "store/json_values.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

namespace zorvane::screens {
namespace {

// Builds a local time at midday on the given date, and tm_isdst = -1 lets mktime choose daylight
// saving. Noon keeps the point far from midnight, so the day the dialog formats matches the
// arguments.
store::TimePoint localNoon(int year, int month, int day) {
  std::tm parts{};
  parts.tm_year = year - 1900;
  parts.tm_mon = month - 1;
  parts.tm_mday = day;
  parts.tm_hour = 12;
  parts.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&parts));
}

// The clock always reports the captured time, so an add form's date or a new account id does not
// depend on when the test runs.
store::Clock fixedClock(store::TimePoint time) {
  return [time] { return time; };
}

// The raw JSON carries a key that no form field shows, and the save test expects it to survive
// into the result.
store::HoldingRow position(const std::string& side, double buyPrice, double shares, double stop) {
  store::HoldingRow row;
  row.code = "600519";
  row.name = "贵州茅台";
  row.side = side;
  row.buyPrice = buyPrice;
  row.shares = shares;
  row.buyDate = "2026-06-01";
  row.hardStop = stop;
  row.note = "按计划持有";
  row.raw = store::Json::parse(R"({"code": "600519", "broker": "华泰证券"})");
  return row;
}

TEST(HoldingEditor, AddFormStartsEmptyWithTodayAndBuy) {
  // With no stored row the dialog is an add: the buy date starts at the clock's day and the status
  // starts at BUY.
  HoldingEditorDialog dialog(std::nullopt, fixedClock(localNoon(2026, 6, 29)));
  EXPECT_EQ(dialog.title(), QStringLiteral("新增持仓"));
  EXPECT_EQ(dialog.width(), 560);
  EXPECT_EQ(dialog.codeField()->text(), QString());
  EXPECT_EQ(dialog.buyPriceField()->text(), QString());
  EXPECT_EQ(dialog.buyDateField()->text(), QStringLiteral("2026-06-29"));
  EXPECT_EQ(dialog.statusField()->value(), QStringLiteral("BUY"));
  EXPECT_EQ(dialog.noteField()->kind(), HoldingTextField::Kind::MultiLine);
  EXPECT_EQ(dialog.closeButton()->toolTip(), QStringLiteral("关闭"));
}

TEST(HoldingEditor, EditFormShowsTheStoredValues) {
  // A stop of 0 is read as unset and shows as an empty field, while the buy price is printed with
  // three decimals.
  HoldingEditorDialog dialog(position("BUY", 10.5, 300, 0), fixedClock(localNoon(2026, 6, 29)));
  EXPECT_EQ(dialog.title(), QStringLiteral("编辑持仓"));
  EXPECT_EQ(dialog.buyPriceField()->text(), QStringLiteral("10.500"));
  EXPECT_EQ(dialog.sharesField()->text(), QStringLiteral("300"));
  EXPECT_EQ(dialog.hardStopField()->text(), QString());
  EXPECT_EQ(dialog.buyDateField()->text(), QStringLiteral("2026-06-01"));
  EXPECT_EQ(dialog.noteField()->text(), QStringLiteral("按计划持有"));
}

TEST(HoldingEditor, StatusChoiceFollowsClosedInAnyCase) {
  // The side is matched without regard to case, so any spelling of closed selects CLOSED, and
  // every other side, SELL included, falls back to BUY.
  const std::pair<std::string, QString> cases[] = {
      {"CLOSED", "CLOSED"}, {"closed", "CLOSED"}, {"Closed", "CLOSED"}, {"BUY", "BUY"}, {"SELL", "BUY"}};
  for (const auto& [side, expected] : cases) {
    HoldingEditorDialog dialog(position(side, 10, 0, 0));
    EXPECT_EQ(dialog.statusField()->value(), expected) << side;
  }
  // A SELL position is saved as BUY.
  HoldingEditorDialog dialog(position("SELL", 10, 0, 0));
  // Calling save() directly, without showing the dialog, still fills result().
  dialog.save();
  ASSERT_TRUE(dialog.result().has_value());
  EXPECT_EQ(dialog.result()->side, "BUY");
}

TEST(HoldingEditor, RefusesMissingCodeNameOrPrice) {
  struct Case {
    QString code, name, price;
  };
  // A blank or whitespace-only code or name, or a buy price that is missing, unparsable, zero or
  // negative, each gets the same message.
  const Case refused[] = {{"", "贵州茅台", "10"},   {"600519", "  ", "10"}, {"600519", "贵州茅台", ""},
                          {"600519", "贵州茅台", "abc"}, {"600519", "贵州茅台", "0"}, {"600519", "贵州茅台", "-3"}};
  for (const Case& c : refused) {
    HoldingEditorDialog dialog(std::nullopt);
    dialog.codeField()->setText(c.code);
    dialog.nameField()->setText(c.name);
    dialog.buyPriceField()->setText(c.price);
    dialog.saveButton()->click();
    EXPECT_FALSE(dialog.result().has_value()) << c.price.toStdString();
    EXPECT_EQ(dialog.validationMessage(), QStringLiteral("代码、名称、买入价必须填写。"));
    // QDialog::result() is the base class's accept code, qualified because the editor's own
    // result() hides it, and a refusal must leave the dialog unaccepted.
    EXPECT_NE(dialog.QDialog::result(), QDialog::Accepted);
  }
}

TEST(HoldingEditor, SavesParsedTrimmedRowAndKeepsRaw) {
  HoldingEditorDialog dialog(position("BUY", 10.5, 300, 9.8));
  dialog.codeField()->setText(QStringLiteral("  600519 "));
  // Number fields drop thousands commas and spaces. An unparsable shares text becomes 0 instead of
  // refusing the save, and a whitespace-only buy date saves as empty.
  dialog.buyPriceField()->setText(QStringLiteral("1,234.5"));
  dialog.sharesField()->setText(QStringLiteral("lots"));
  dialog.hardStopField()->setText(QStringLiteral(" 1,100 "));
  dialog.targetPriceField()->setText(QStringLiteral("1400"));
  dialog.buyDateField()->setText(QStringLiteral("   "));
  dialog.noteField()->setText(QStringLiteral("  分批止盈 \n"));
  dialog.statusField()->setValue(QStringLiteral("CLOSED"));
  dialog.saveButton()->click();
  ASSERT_TRUE(dialog.result().has_value());
  const store::HoldingRow& row = *dialog.result();
  EXPECT_EQ(row.code, "600519");
  EXPECT_EQ(row.name, "贵州茅台");
  EXPECT_EQ(row.side, "CLOSED");
  EXPECT_DOUBLE_EQ(row.buyPrice, 1234.5);
  EXPECT_DOUBLE_EQ(row.shares, 0);
  EXPECT_DOUBLE_EQ(row.hardStop, 1100);
  EXPECT_DOUBLE_EQ(row.targetPrice, 1400);
  EXPECT_EQ(row.buyDate, "");
  EXPECT_EQ(row.note, "分批止盈");
  EXPECT_EQ(row.raw["broker"], "华泰证券");
}

TEST(HoldingEditor, CancelAndCloseGiveNoResult) {
  for (int way = 0; way < 2; ++way) {
    HoldingEditorDialog dialog(position("BUY", 10, 100, 0));
    // The dialog is shown so both buttons act on a live window, and each way must end with
    // Rejected and no row.
    dialog.show();
    if (way == 0) {
      dialog.cancelButton()->click();
    } else {
      dialog.closeButton()->click();
    }
    EXPECT_FALSE(dialog.result().has_value());
    EXPECT_EQ(dialog.QDialog::result(), QDialog::Rejected);
  }
}

TEST(HoldingEditor, ModalHelperReturnsTheSavedRow) {
  // The timer fires only once the helper's modal loop is running, so activeModalWidget() is the
  // editor that the helper opened.
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<HoldingEditorDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->codeField()->setText(QStringLiteral("000858"));
    dialog->nameField()->setText(QStringLiteral("五粮液"));
    dialog->buyPriceField()->setText(QStringLiteral("130"));
    dialog->saveButton()->click();
  });
  // A null parent is accepted, and a row built from an add has an empty raw because there was no
  // stored row to copy from.
  const auto row = showHoldingEditorDialog(nullptr);
  ASSERT_TRUE(row.has_value());
  EXPECT_EQ(row->code, "000858");
  EXPECT_TRUE(row->raw.empty());
}

TEST(WatchlistEditor, RefusesBlankCodeOrNameAndTrims) {
  WatchlistEditorDialog dialog(std::nullopt);
  EXPECT_EQ(dialog.title(), QStringLiteral("新增自选股"));
  EXPECT_EQ(dialog.width(), 500);
  dialog.codeField()->setText(QStringLiteral("   "));
  dialog.nameField()->setText(QStringLiteral("五粮液"));
  dialog.saveButton()->click();
  EXPECT_FALSE(dialog.result().has_value());
  EXPECT_EQ(dialog.validationMessage(), QStringLiteral("股票代码和名称必须填写。"));

  // After a refusal the same dialog can be saved again, and a code is kept as typed apart from
  // trimming, its prefix included.
  dialog.codeField()->setText(QStringLiteral(" sz000858 "));
  dialog.noteField()->setText(QStringLiteral(" 观察 "));
  dialog.saveButton()->click();
  ASSERT_TRUE(dialog.result().has_value());
  EXPECT_EQ(dialog.result()->code, "sz000858");
  EXPECT_EQ(dialog.result()->name, "五粮液");
  EXPECT_EQ(dialog.result()->note, "观察");
}

TEST(WatchlistEditor, EditFormIsPrefilled) {
  store::WatchlistItem item;
  item.code = "600519";
  item.name = "贵州茅台";
  item.note = "今日首位";
  WatchlistEditorDialog dialog(item);
  EXPECT_EQ(dialog.title(), QStringLiteral("编辑自选股"));
  EXPECT_EQ(dialog.codeField()->text(), QStringLiteral("600519"));
  EXPECT_EQ(dialog.noteField()->text(), QStringLiteral("今日首位"));
}

TEST(AccountEditor, NewAccountIdComesFromTheClockInMilliseconds) {
  // The clock reads 1782712800123 ms since the epoch, and the new id is account_ followed by
  // exactly that count.
  const store::TimePoint at = store::TimePoint(std::chrono::milliseconds(1782712800123));
  AccountEditorDialog dialog(std::nullopt, fixedClock(at));
  EXPECT_EQ(dialog.title(), QStringLiteral("新增账号"));
  // An empty name is refused before the id is ever used.
  dialog.saveButton()->click();
  EXPECT_FALSE(dialog.result().has_value());
  EXPECT_FALSE(dialog.validationMessage().isEmpty());
  dialog.nameField()->setText(QStringLiteral(" 短线账户 "));
  dialog.saveButton()->click();
  ASSERT_TRUE(dialog.result().has_value());
  EXPECT_EQ(dialog.result()->id, "account_1782712800123");
  EXPECT_EQ(dialog.result()->name, "短线账户");
  EXPECT_TRUE(dialog.result()->watchlist.empty());
}

TEST(AccountEditor, RenameKeepsIdAndWatchlist) {
  store::AppAccount account;
  account.id = "sim";
  account.name = "模拟盘";
  store::WatchlistItem item;
  item.code = "600519";
  item.name = "贵州茅台";
  account.watchlist = {item};
  AccountEditorDialog dialog(account);
  EXPECT_EQ(dialog.title(), QStringLiteral("编辑账号"));
  EXPECT_EQ(dialog.nameField()->text(), QStringLiteral("模拟盘"));
  dialog.nameField()->setText(QStringLiteral("模拟盘二"));
  dialog.saveButton()->click();
  ASSERT_TRUE(dialog.result().has_value());
  EXPECT_EQ(dialog.result()->id, "sim");
  EXPECT_EQ(dialog.result()->name, "模拟盘二");
  EXPECT_EQ(dialog.result()->watchlist, account.watchlist);
}

TEST(ConfirmDialog, NamesAreShownAsTheyAreNeverAsMarkup) {
  // An account named with markup: shown literally, at its own size.
  const QString name = QStringLiteral("<h1 style='font-size:400px'>大</h1><img src='x'>");
  ConfirmDialog dialog(QStringLiteral("确认删除账号 ") + name + QStringLiteral("？"), name);
  const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
  ASSERT_EQ(labels.size(), 2);
  for (const QLabel* label : labels) {
    EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
    EXPECT_TRUE(label->text().contains(name));
  }
}

TEST(ConfirmDialog, OnlyConfirmAnswersYes) {
  ConfirmDialog yes(QStringLiteral("确认删除？"), QStringLiteral("删除持仓"));
  EXPECT_EQ(yes.windowTitle(), QStringLiteral("删除持仓"));
  EXPECT_EQ(yes.confirmButton()->text(), QStringLiteral("确认"));
  EXPECT_EQ(yes.cancelButton()->text(), QStringLiteral("取消"));
  yes.confirmButton()->click();
  EXPECT_TRUE(yes.confirmed());

  ConfirmDialog no(QStringLiteral("确认删除？"), QStringLiteral("删除持仓"));
  no.cancelButton()->click();
  EXPECT_FALSE(no.confirmed());

  // Dismissed without a button (Escape): no.
  QTimer::singleShot(0, [] {
    QWidget* modal = QApplication::activeModalWidget();
    ASSERT_NE(modal, nullptr);
    QTest::keyClick(modal, Qt::Key_Escape);
  });
  // The timer queued above fires inside the modal loop that showConfirmDialog runs, so it finds
  // this dialog and presses Escape on it.
  EXPECT_FALSE(showConfirmDialog(nullptr, QStringLiteral("确认删除？"), QStringLiteral("删除自选股")));
}

}  // namespace
}  // namespace zorvane::screens
