/*
 * Tests the shadow pool page and its selection logic. ShadowPoolSelection filters the pool by a
 * trimmed, case-folded search before it applies the row limit. The page keeps its search text and
 * limit across snapshot reloads. While only the placeholder snapshot has been seen, it takes its
 * limit from the first loaded snapshot, and hiding the page resets both. Further tests cover the
 * copy and open controls, the detail dialog opened by a click or the keyboard, wheel scrolling
 * that passes from the list to the page, and keyboard navigation with the focus mark and row menu.
 */
#include "screens/desktop/exact_desktop_dashboard.h"
#include "screens/kit/elided_label.h"
#include "screens/kit/focus_mark.h"
#include "screens/pool/pool_search_field.h"
#include "screens/pool/shadow_pool_page.h"
#include "screens/pool/shadow_pool_selection.h"
#include "screens/report_snapshots.h"
#include "screens/stock_detail/stock_detail_dialog.h"
#include "screens/table/painted_row_list.h"

#include "support/popup_menu.h"
#include "support/wheel_turn.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>

#include <cstdlib>
#include <functional>

namespace zorvane::screens {
namespace {

using namespace testing;

// Turns zero-based pool positions into one-based ranks, so the expected vectors read as the ranks
// shown on screen.
std::vector<int> ranks(const std::vector<int>& positions) {
  std::vector<int> result;
  for (int p : positions) {
    result.push_back(p + 1);
  }
  return result;
}

TEST(ShadowPoolSelection, SearchIsTrimmedCaseFoldedAndComesBeforeTheLimit) {
  std::vector<store::ShadowRow> pool = numberedPool(50);
  pool[2].code = "600ABC";
  pool[16].name = "abc科技";
  pool[39].code = "sh.abc";

  // The search is surrounded by an ideographic space and a tab, and both are trimmed. "ABC" then
  // matches the code 600ABC, the name abc科技 and the code sh.abc regardless of case, giving ranks
  // 3, 17 and 40. The caption counts matches against the whole pool of 50.
  auto s = ShadowPoolSelection::select(pool, QStringLiteral("\u3000 ABC \t"), 10);
  EXPECT_EQ(ranks(s.positions), (std::vector<int>{3, 17, 40}));
  EXPECT_EQ(s.caption("2026-05-08"), QStringLiteral("显示 3 / 50 · 数据日 2026-05-08"));

  s = ShadowPoolSelection::select(pool, QStringLiteral(" 6000 "), 10);
  EXPECT_EQ(s.positions.size(), 10u);  // first ten matches
  // Only codes 600040 to 600049 contain "60004", so with no limit the ranks are 41 to 50.
  s = ShadowPoolSelection::select(pool, QStringLiteral("60004"), std::nullopt);
  EXPECT_EQ(ranks(s.positions), (std::vector<int>{41, 42, 43, 44, 45, 46, 47, 48, 49, 50}));

  s = ShadowPoolSelection::select(pool, QStringLiteral("zzz"), std::nullopt);
  EXPECT_TRUE(s.positions.empty());
  EXPECT_EQ(s.caption("-"), QStringLiteral("显示 0 / 50 · 数据日 -"));
  // An empty pool with a null search gives a 0 / 0 caption.
  s = ShadowPoolSelection::select({}, QString(), 10);
  EXPECT_EQ(s.caption("-"), QStringLiteral("显示 0 / 0 · 数据日 -"));

  // A search of only spaces counts as no search, so the limit alone decides: 20 of 50.
  s = ShadowPoolSelection::select(pool, QStringLiteral("   "), 20);
  EXPECT_EQ(s.positions.size(), 20u);
  s = ShadowPoolSelection::select(pool, QString(), std::nullopt);
  EXPECT_EQ(s.positions.size(), 50u);
}

class ShadowPoolPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Notices are recorded so the tests can check the texts the page reports.
    actions.showNotice = [this](const QString& text) { notices.push_back(text); };
  }

  screens::PageActions actions;
  std::vector<QString> notices;
};

// A configured default of 30 matches none of the chips, so no chip is checked even though 30 rows
// show.
TEST_F(ShadowPoolPageTest, StartsAtTheConfiguredLimitAndChipsChangeIt) {
  snapshot::DashboardSnapshot snapshot = baseSnapshot();
  snapshot.shadowRows = numberedPool(120);
  snapshot.settings.config.defaultShadowLimit = 30;
  ShadowPoolPage page(actions);
  page.setSnapshot(share(snapshot));
  EXPECT_EQ(page.limit(), 30);
  EXPECT_EQ(page.shownPositions().size(), 30u);
  for (QPushButton* chip : page.chips()) {
    EXPECT_FALSE(chip->isChecked()) << chip->text().toStdString();
  }
  EXPECT_EQ(page.caption()->text(), QStringLiteral("显示 30 / 120 · 数据日 2026-05-08"));

  page.chips()[1]->click();  // Top20
  EXPECT_EQ(page.limit(), 20);
  EXPECT_TRUE(page.chips()[1]->isChecked());
  EXPECT_EQ(page.list()->rowCount(), 20);
  // Clicking the checked chip again neither unchecks it nor changes the limit.
  page.chips()[1]->click();  // the selected chip again: unchanged
  EXPECT_TRUE(page.chips()[1]->isChecked());
  EXPECT_EQ(page.limit(), 20);

  page.chips()[3]->click();  // 全部
  // The 全部 chip sets the limit to none, and every row is shown.
  EXPECT_FALSE(page.limit().has_value());
  EXPECT_EQ(page.list()->rowCount(), 120);
  EXPECT_EQ(page.caption()->text(), QStringLiteral("显示 120 / 120 · 数据日 2026-05-08"));
}

TEST_F(ShadowPoolPageTest, TypingFiltersAndReloadKeepsSearchAndLimit) {
  snapshot::DashboardSnapshot snapshot = baseSnapshot();
  snapshot.shadowRows = numberedPool(60);
  ShadowPoolPage page(actions);
  page.setSnapshot(share(snapshot));
  // With baseSnapshot's settings the page starts at 10, which checks the first chip.
  EXPECT_EQ(page.limit(), 10);
  EXPECT_TRUE(page.chips()[0]->isChecked());

  // "0001" matches 600001 and 600010 to 600019, which is 11 rows. Limit 10 shows ten of them, and
  // Top50 shows all eleven: ranks 2 and 11 to 20.
  QTest::keyClicks(page.searchField()->lineEdit(), QStringLiteral("0001"));
  EXPECT_EQ(page.searchText(), QStringLiteral("0001"));
  EXPECT_EQ(page.shownPositions().size(), 10u);
  page.chips()[2]->click();  // Top50
  EXPECT_EQ(ranks(page.shownPositions()),
            (std::vector<int>{2, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));

  // In an 80-row pool the same 11 codes match, because the codes stop at 600079. The kept search
  // and limit therefore still give 11 rows.
  snapshot.shadowRows = numberedPool(80);
  page.setSnapshot(share(snapshot));
  EXPECT_EQ(page.searchText(), QStringLiteral("0001"));
  EXPECT_EQ(page.limit(), 50);
  EXPECT_EQ(page.shownPositions().size(), 11u);

  // With no match the list is empty, but the caption still counts the whole pool of 80.
  page.setSearchText(QStringLiteral("nothing"));
  EXPECT_EQ(page.list()->rowCount(), 0);
  EXPECT_EQ(page.caption()->text(), QStringLiteral("显示 0 / 80 · 数据日 2026-05-08"));
}

TEST_F(ShadowPoolPageTest, StateCreatedDuringTheFirstLoadTakesTheLoadedLimitUntilAChipIsChosen) {
  snapshot::DashboardSnapshot loaded = baseSnapshot();
  loaded.shadowRows = numberedPool(40);
  loaded.settings.config.defaultShadowLimit = 20;

  // Selected before the first load: filled from the placeholder, then the loaded snapshot.
  ShadowPoolPage page(actions);
  // Before any real data arrives, the placeholder snapshot gives limit 10. The first loaded
  // snapshot then replaces it with its own default of 20, and that checks the Top20 chip.
  page.setSnapshot(share(snapshot::DashboardSnapshot::empty()));
  EXPECT_EQ(page.limit(), 10);
  page.setSnapshot(share(loaded));
  EXPECT_EQ(page.limit(), 20);
  EXPECT_TRUE(page.chips()[1]->isChecked());
  EXPECT_EQ(page.caption()->text(), QStringLiteral("显示 20 / 40 · 数据日 2026-05-08"));

  // From a loaded snapshot on, a reload keeps the limit.
  loaded.settings.config.defaultShadowLimit = 50;
  // Once a loaded snapshot has been seen, a later default of 50 is ignored and the limit stays at
  // 20.
  page.setSnapshot(share(loaded));
  EXPECT_EQ(page.limit(), 20);

  // A chip chosen while the placeholder shows is kept by the first load.
  ShadowPoolPage chosen(actions);
  chosen.setSnapshot(share(snapshot::DashboardSnapshot::empty()));
  // A chip chosen while the placeholder shows counts as the user's choice, so the first load keeps
  // "all".
  chosen.chips()[3]->click();  // 全部
  chosen.setSnapshot(share(loaded));
  EXPECT_FALSE(chosen.limit().has_value());
}

TEST_F(ShadowPoolPageTest, StateIsDiscardedWhenAnotherPageIsShown) {
  snapshot::DashboardSnapshot snapshot = baseSnapshot();
  snapshot.shadowRows = numberedPool(60);
  QWidget window;
  auto* page = new ShadowPoolPage(actions, &window);
  window.show();
  page->setSnapshot(share(snapshot));
  page->setSearchText(QStringLiteral("0001"));
  page->setLimit(std::nullopt);

  // Hiding the page discards its state. On show, the search is empty and the limit comes from the
  // latest snapshot's default of 20, even though that snapshot was set while the page was hidden.
  page->hide();  // another page selected
  snapshot.settings.config.defaultShadowLimit = 20;
  page->setSnapshot(share(snapshot));
  page->show();
  EXPECT_TRUE(page->searchText().isEmpty());
  EXPECT_TRUE(page->searchField()->text().isEmpty());
  EXPECT_EQ(page->limit(), 20);
  EXPECT_TRUE(page->chips()[1]->isChecked());
}

TEST_F(ShadowPoolPageTest, HandOverControlsTakeThePoolsFirstTenWhateverTheFilter) {
  snapshot::DashboardSnapshot snapshot = baseSnapshot();
  snapshot.shadowRows = numberedPool(30);
  ShadowPoolPage page(actions);
  page.setSnapshot(share(snapshot));
  // "60002" matches 11 rows, but copying still takes the pool's first ten codes, 600000 to 600009,
  // joined by newlines.
  page.setSearchText(QStringLiteral("60002"));
  ASSERT_EQ(page.shownPositions().size(), 10u);

  page.copyButton()->click();
  QStringList expected;
  for (int i = 0; i < 10; ++i) {
    expected << QString::number(600000 + i);
  }
  EXPECT_EQ(QGuiApplication::clipboard()->text(), expected.join('\n'));
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], QStringLiteral("已复制 10 只股票代码，可粘贴到同花顺自选股"));

  // A pool shorter than ten copies all of its codes, here 4.
  snapshot.shadowRows = numberedPool(4);
  page.setSnapshot(share(snapshot));
  page.copyButton()->click();
  EXPECT_EQ(notices.back(), QStringLiteral("已复制 4 只股票代码，可粘贴到同花顺自选股"));

  // Open passes no code: the clipboard stays as it was.
  std::vector<integrations::LaunchCommand> launched;
  // The stub records each launch command and returns an empty text. The page then reports its
  // attempted-open notice.
  page.setLauncher([&](const integrations::LaunchCommand& c) {
    launched.push_back(c);
    return QString();
  });
  QGuiApplication::clipboard()->setText(QStringLiteral("keep"));
  // The open control passes no code, so the clipboard keeps "keep".
  page.openButton()->click();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("keep"));
  ASSERT_EQ(launched.size(), 1u);
  EXPECT_EQ(notices.back(), QStringLiteral("已尝试打开同花顺"));
  EXPECT_EQ(page.openButton()->toolTip(), QStringLiteral("打开同花顺"));
}

TEST_F(ShadowPoolPageTest, ClickedRowKeepsItsRankInTheWholePool) {
  QWidget window;
  window.resize(1400, 1000);
  auto* page = new ShadowPoolPage(actions, &window);
  page->resize(1300, page->height());
  snapshot::DashboardSnapshot snapshot = baseSnapshot();
  snapshot.shadowRows = numberedPool(60);
  page->setSnapshot(share(snapshot));
  window.show();
  // Searching "600017" leaves one row, and its subtitle carries its pool rank 18, not its row
  // number 1.
  page->setSearchText(QStringLiteral("600017"));
  ASSERT_EQ(page->list()->rowCount(), 1);
  const QRect first = page->list()->visualRect(page->list()->model()->index(0, 0));
  QTest::mouseClick(page->list()->viewport(), Qt::LeftButton, {}, first.center());
  std::vector<StockDetailDialog*> dialogs;
  for (QWidget* child : window.findChildren<QWidget*>()) {
    if (auto* dialog = dynamic_cast<StockDetailDialog*>(child)) {
      dialogs.push_back(dialog);
    }
  }
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0]->content().subtitle, QStringLiteral("影子系统 · 排名 18 · 等回踩"));
}

// A wheel turn over the pool's list scrolls the list; at the list's end it scrolls the page.
TEST_F(ShadowPoolPageTest, TheWheelGoesOnToThePageAtTheListsEnd) {
  snapshot::DashboardSnapshot snapshot = baseSnapshot();
  snapshot.shadowRows = numberedPool(60);
  // A 600 px tall dashboard with all 60 rows shown makes both the page's scroll area and the list
  // scroll, which both assertions below require.
  ExactDesktopDashboard body(actions);
  body.resize(1280, 600);
  body.setSnapshot(share(snapshot));
  body.setPage(AppPage::shadow);
  body.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&body));
  auto* page = dynamic_cast<ShadowPoolPage*>(body.pageWidget(AppPage::shadow));
  ASSERT_NE(page, nullptr);
  page->setLimit(std::nullopt);
  QApplication::processEvents();
  auto* scroll = qobject_cast<QScrollArea*>(body.findChild<QStackedWidget*>()->currentWidget());
  ASSERT_NE(scroll, nullptr);
  ASSERT_GT(scroll->verticalScrollBar()->maximum(), 0);
  QScrollBar* inner = page->list()->verticalScrollBar();
  ASSERT_GT(inner->maximum(), 0);

  const auto turn = [&](int delta) { zorvane::testing::turnWheel(page->list()->viewport(), delta); };
  // A delta of -120 is one notch down. The list takes it, and the page stays at the top.
  turn(-120);
  EXPECT_GT(inner->value(), 0);
  EXPECT_EQ(scroll->verticalScrollBar()->value(), 0);
  // With the list at its end, the next notch scrolls the page instead.
  inner->setValue(inner->maximum());
  turn(-120);
  EXPECT_EQ(inner->value(), inner->maximum());
  const int scrolled = scroll->verticalScrollBar()->value();
  EXPECT_GT(scrolled, 0);
  // Back up: the list follows again first.
  turn(120);
  EXPECT_LT(inner->value(), inner->maximum());
  EXPECT_EQ(scroll->verticalScrollBar()->value(), scrolled);
}

// The detail dialogs open over `window`.
std::vector<StockDetailDialog*> detailDialogs(QWidget& window) {
  // Only visible dialogs count, so a dialog that was closed but still exists as a child is left
  // out.
  std::vector<StockDetailDialog*> dialogs;
  for (QWidget* child : window.findChildren<QWidget*>()) {
    if (auto* dialog = dynamic_cast<StockDetailDialog*>(child); dialog != nullptr && dialog->isVisible()) {
      dialogs.push_back(dialog);
    }
  }
  return dialogs;
}

// The keyboard reaches the pool's rows: Tab gives the list a current row (outlined by the focus
// mark), the movement keys move it and keep it in view, Enter opens its detail dialog as a click
// does, and the menu key or Shift+F10 opens its menu ("查看详情" and "添加提醒…" above the copy
// actions).
TEST_F(ShadowPoolPageTest, RowsAreReachedAndOpenedByKeyboard) {
  // The installed focus mark is queried below for its target and the outline it draws.
  FocusMark* mark = FocusMark::install();
  QWidget window;
  window.resize(1400, 1000);
  auto* page = new ShadowPoolPage(actions, &window);
  page->resize(1300, page->height());
  snapshot::DashboardSnapshot snapshot = baseSnapshot();
  snapshot.shadowRows = numberedPool(60);
  page->setSnapshot(share(snapshot));
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 5000));
  page->setLimit(std::nullopt);
  table::PaintedRowList* list = page->list();
  ASSERT_EQ(list->rowCount(), 60);
  // The list must accept Tab focus, or the keyboard could not reach the rows.
  EXPECT_EQ(list->focusPolicy() & Qt::TabFocus, Qt::TabFocus);

  list->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(list->hasFocus());
  // Gaining focus by Tab makes row 0 current.
  EXPECT_EQ(list->currentRow(), 0);
  const auto markedRow = [&] {
    const QRect row = list->rowRect(list->currentRow());
    return QRect(list->viewport()->mapTo(&window, row.topLeft()), row.size());
  };
  ASSERT_EQ(mark->target(), list);
  ASSERT_TRUE(mark->outline()->isVisible());
  EXPECT_TRUE(mark->outline()->geometry().contains(markedRow()));
  // An outline under two rows tall frames the current row alone.
  EXPECT_LT(mark->outline()->height(), 2 * list->rowHeight());

  // perPage is the number of whole rows that fit in the viewport, and PageDown or PageUp moves the
  // current row by that count. Moves stop at the ends: Down on row 59 stays at 59, Up on row 0
  // stays at 0, and PageUp from 59 goes to 59 - perPage.
  const int perPage = list->viewport()->height() / list->rowHeight();
  ASSERT_GT(perPage, 2);
  struct Step {
    Qt::Key key;
    int expected;
  };
  const Step steps[] = {
      {Qt::Key_Down, 1}, {Qt::Key_Down, 2},       {Qt::Key_Up, 1},   {Qt::Key_End, 59},
      {Qt::Key_Up, 58},  {Qt::Key_Home, 0},       {Qt::Key_Up, 0},   {Qt::Key_PageDown, perPage},
      {Qt::Key_PageDown, 2 * perPage}, {Qt::Key_PageUp, perPage}, {Qt::Key_End, 59}, {Qt::Key_Down, 59},
      {Qt::Key_PageUp, 59 - perPage},  {Qt::Key_Home, 0},     {Qt::Key_Down, 1}, {Qt::Key_Down, 2},
  };
  for (const Step& step : steps) {
    QTest::keyClick(list, step.key);
    SCOPED_TRACE(QKeySequence(step.key).toString().toStdString());
    ASSERT_EQ(list->currentRow(), step.expected);
    // The current row is in view, and the mark is round it.
    EXPECT_TRUE(list->viewport()->rect().contains(list->rowRect(step.expected)));
    EXPECT_TRUE(mark->outline()->isVisible());
    EXPECT_TRUE(mark->outline()->geometry().contains(markedRow()));
  }

  // Enter opens the current row's detail (rank 3), as a click would.
  QTest::keyClick(list, Qt::Key_Return);
  std::vector<StockDetailDialog*> dialogs = detailDialogs(window);
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0]->content().subtitle.section(QStringLiteral(" · "), 1, 1), QStringLiteral("排名 3"));
  // Escape closes it and the keyboard is back on the row.
  QPointer<StockDetailDialog> dialog = dialogs[0];
  // Escape goes to whatever widget has focus, which is the dialog at this point.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  // The QPointer clears only when the dialog is destroyed, so this waits for destruction and not
  // just hiding.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog; }, 5000));
  EXPECT_TRUE(list->hasFocus());
  EXPECT_EQ(list->currentRow(), 2);

  // The menu key, Shift+F10 and the platform's keyboard menu event all open the row's menu.
  const auto menuTexts = [](QMenu* menu) {
    QStringList texts;
    for (QAction* action : menu->actions()) {
      texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    return texts;
  };
  // The row's detail and reminder actions come first, then a separator, then the copy and export
  // actions.
  const QStringList expected{QStringLiteral("查看详情"), QStringLiteral("添加提醒…"), QStringLiteral("-"),
                             QStringLiteral("复制此行"),
                             QStringLiteral("复制全部"), QStringLiteral("导出CSV…"), QStringLiteral("导出Excel…")};
  const std::function<void()> openings[] = {
      [&] { QTest::keyClick(list, Qt::Key_Menu); },
      [&] { QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier); },
      [&] {
        // A keyboard-reason event must put the menu beside the current row, not at the event's
        // point (5,5).
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5), list->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(list, &event);
      },
  };
  for (const auto& open : openings) {
    open();
    QMenu* menu = zorvane::testing::waitForPopupMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menuTexts(menu), expected);
    // Beside the current row.
    const QRect row(list->viewport()->mapToGlobal(list->rowRect(2).topLeft()), list->rowRect(2).size());
    // The menu's top must lie within 2 px of row 2's bottom edge.
    EXPECT_LE(std::abs(menu->geometry().top() - row.bottom()), 2);
    QPointer<QMenu> closing = menu;
    menu->close();
    // Waiting until the menu is gone keeps the next opening from finding the previous popup.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !closing || !closing->isVisible(); }, 5000));
  }
  // "查看详情" opens the row's detail.
  QTest::keyClick(list, Qt::Key_Menu);
  QMenu* menu = zorvane::testing::waitForPopupMenu();
  ASSERT_NE(menu, nullptr);
  // The first action is 查看详情, which opens the current row's detail.
  menu->actions().front()->trigger();
  dialogs = detailDialogs(window);
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0]->content().subtitle.section(QStringLiteral(" · "), 1, 1), QStringLiteral("排名 3"));
  dialogs[0]->close();

  // A click makes the clicked row current.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->rowRect(4).center());
  EXPECT_EQ(list->currentRow(), 4);
  for (StockDetailDialog* open : detailDialogs(window)) {
    open->close();
  }
}

}  // namespace
}  // namespace zorvane::screens
