// The window's keys, pressed on the real screen widget: page keys, Ctrl+F into the shadow pool's
// search and Escape out of it, Ctrl+Shift+R as the header's refresh button, Ctrl+Q, and no key
// acting while a modal dialog or the in-window detail dialog is open.

#include "project_fixture.h"

#include "screens/desktop/exact_desktop_dashboard.h"
#include "screens/editors/holding_editor_dialog.h"
#include "screens/pool/pool_search_field.h"
#include "screens/pool/shadow_pool_page.h"
#include "screens/rail/left_rail.h"
#include "screens/stock_detail/stock_detail_dialog.h"
#include "screens/table/painted_row_list.h"
#include "shell/dashboard_screen.h"
#include "shell/nav_item.h"
#include "shell/top_action_button.h"
#include "shell/top_nav.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zorvane::shell {
namespace {

using testing::FakeClock;
using testing::localTime;
using testing::ProjectFixture;
using testing::waitFor;

class KeyboardTest : public ::testing::Test {
 protected:
  KeyboardTest() : clock_(localTime(2026, 6, 29, 9, 30, 0)) { project_.writeAcceptedSettings(); }

  // A loaded screen, shown and active, so window shortcuts reach it.
  std::unique_ptr<DashboardScreen> loadedScreen() {
    DashboardController::Options options;
    options.root = project_.rootText();
    options.clock = clock_.clock();
    options.launcher = [](const integrations::LaunchCommand&) { return QString(); };
    auto screen = std::make_unique<DashboardScreen>(std::move(options));
    screen->resize(1400, 900);
    screen->show();
    screen->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(screen.get(), 5000));
    screen->start();
    EXPECT_TRUE(waitFor([&] { return !screen->controller()->loading(); }));
    return screen;
  }

  // The in-window detail dialog over the screen (findChild cannot tell it from other widgets:
  // the dialog declares no meta-object of its own).
  static screens::StockDetailDialog* detailDialog(const DashboardScreen& screen) {
    for (QWidget* child : screen.findChildren<QWidget*>()) {
      if (auto* dialog = dynamic_cast<screens::StockDetailDialog*>(child)) {
        return dialog;
      }
    }
    return nullptr;
  }

  static screens::ShadowPoolPage* shadowPage(const DashboardScreen& screen) {
    return dynamic_cast<screens::ShadowPoolPage*>(screen.body()->pageWidget(screens::AppPage::shadow));
  }

  // Clicks the first row of the pool, which opens its detail dialog.
  static void clickFirstRow(screens::ShadowPoolPage& page) {
    QApplication::processEvents();
    const QRect first = page.list()->visualRect(page.list()->model()->index(0, 0));
    QTest::mouseClick(page.list()->viewport(), Qt::LeftButton, {}, first.center());
  }

  ProjectFixture project_;
  FakeClock clock_;
};

TEST_F(KeyboardTest, PageKeysSelectEveryPageInNavigationOrder) {
  auto screen = loadedScreen();
  for (std::size_t i = screens::kAppPages.size(); i-- > 0;) {
    QTest::keyClick(screen.get(), static_cast<Qt::Key>(Qt::Key_1 + i), Qt::ControlModifier);
    EXPECT_EQ(screen->controller()->page(), screens::kAppPages[i]) << "Ctrl+" << i + 1;
    EXPECT_EQ(screen->body()->page(), screens::kAppPages[i]);
  }
}

TEST_F(KeyboardTest, CtrlFFocusesThePoolSearchAndEscapeClearsIt) {
  auto screen = loadedScreen();
  ASSERT_EQ(screen->controller()->page(), screens::AppPage::dashboard);

  QTest::keyClick(screen.get(), Qt::Key_F, Qt::ControlModifier);
  EXPECT_EQ(screen->controller()->page(), screens::AppPage::shadow);
  screens::ShadowPoolPage* page = shadowPage(*screen);
  ASSERT_NE(page, nullptr);
  QLineEdit* edit = page->searchField()->lineEdit();
  ASSERT_TRUE(edit->hasFocus());
  ASSERT_EQ(page->shownPositions().size(), 2u);

  // Typing goes into the field and filters the pool.
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0008"));
  EXPECT_EQ(edit->text(), QStringLiteral("0008"));
  EXPECT_EQ(page->shownPositions(), (std::vector<int>{1}));

  // Ctrl+F again (already on the page) selects the text, so typing replaces it.
  QTest::keyClick(screen.get(), Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(edit->hasFocus());
  EXPECT_EQ(edit->selectedText(), QStringLiteral("0008"));
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("6005"));
  EXPECT_EQ(page->searchText(), QStringLiteral("6005"));
  EXPECT_EQ(page->shownPositions(), (std::vector<int>{0}));

  // Escape in the field clears the search and shows the whole pool again; the page stays.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_TRUE(edit->text().isEmpty());
  EXPECT_TRUE(page->searchText().isEmpty());
  EXPECT_EQ(page->shownPositions().size(), 2u);
  EXPECT_EQ(screen->controller()->page(), screens::AppPage::shadow);
}

TEST_F(KeyboardTest, CtrlShiftRRunsTheFullRefreshOnceWhileItRuns) {
  // Each run leaves one line in runs.txt.
  project_.writeRefreshScript("open('runs.txt', 'a').write('run\\n')\ntime.sleep(0.5)");
  auto screen = loadedScreen();
  QTest::keyClick(screen.get(), Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_TRUE(screen->controller()->systemRefreshRunning());
  EXPECT_EQ(screen->controller()->statusMessage(), QStringLiteral("系统刷新启动中..."));
  EXPECT_FALSE(screen->topNav()->systemRefreshButton()->isEnabled());

  // Pressed again while the run is active: ignored, as the disabled button would be.
  QTest::keyClick(screen.get(), Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_TRUE(waitFor([&] { return !screen->controller()->systemRefreshRunning(); }));
  EXPECT_EQ(project_.read("/runs.txt"), QByteArray("run\n"));

  // Ctrl+R is still the plain re-read, not the full refresh.
  ASSERT_TRUE(waitFor([&] { return !screen->controller()->loading(); }));  // the re-read after the run
  QTest::keyClick(screen.get(), Qt::Key_R, Qt::ControlModifier);
  EXPECT_TRUE(screen->controller()->loading());
  EXPECT_EQ(screen->controller()->statusMessage(), QStringLiteral("正在重新读取本地报告..."));
  ASSERT_TRUE(waitFor([&] { return !screen->controller()->loading(); }));
  EXPECT_EQ(project_.read("/runs.txt"), QByteArray("run\n"));
}

TEST_F(KeyboardTest, NoKeyActsWhileAModalDialogIsOpen) {
  project_.writeRefreshScript("open('runs.txt', 'a').write('run\\n')");
  auto screen = loadedScreen();
  QPointer<QDialog> opened;
  QObject::connect(screen->controller(), &DashboardController::dialogOpened,
                   [&](QDialog* dialog) { opened = dialog; });
  screen->controller()->_addHolding();
  ASSERT_TRUE(waitFor([&] { return opened && opened->isVisible(); }));
  ASSERT_NE(QApplication::activeModalWidget(), nullptr);

  // Even with the keyboard left on the window behind the dialog.
  QApplication::setActiveWindow(screen.get());
  for (const auto& [key, modifiers] : std::initializer_list<std::pair<Qt::Key, Qt::KeyboardModifiers>>{
           {Qt::Key_3, Qt::ControlModifier},
           {Qt::Key_F, Qt::ControlModifier},
           {Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier},
           {Qt::Key_F5, Qt::NoModifier},
           {Qt::Key_Q, Qt::ControlModifier}}) {
    QTest::keyClick(screen.get(), key, modifiers);
  }
  // Whatever the keys queued has run by the time this zero-time call does.
  bool drained = false;
  QTimer::singleShot(0, [&] { drained = true; });
  ASSERT_TRUE(QTest::qWaitFor([&] { return drained; }, 10000));
  EXPECT_EQ(screen->controller()->page(), screens::AppPage::dashboard);
  EXPECT_FALSE(screen->controller()->systemRefreshRunning());
  EXPECT_FALSE(screen->controller()->loading());
  EXPECT_TRUE(screen->isVisible());
  EXPECT_FALSE(project_.exists("/runs.txt"));
  EXPECT_TRUE(opened->isVisible());

  // Once the dialog is gone the keys work again.
  opened->reject();
  ASSERT_TRUE(waitFor([&] { return QApplication::activeModalWidget() == nullptr; }));
  screen->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get(), 5000));
  QTest::keyClick(screen.get(), Qt::Key_3, Qt::ControlModifier);
  EXPECT_EQ(screen->controller()->page(), screens::AppPage::alerts);
}

// The stock detail dialog lies inside the window: the window's keys must wait while it is open,
// wherever the keyboard is, and Escape closes it.
TEST_F(KeyboardTest, WindowKeysWaitWhileTheDetailDialogIsOpen) {
  project_.writeRefreshScript("open('runs.txt', 'a').write('run\\n')");
  auto screen = loadedScreen();
  QTest::keyClick(screen.get(), Qt::Key_2, Qt::ControlModifier);
  screens::ShadowPoolPage* page = shadowPage(*screen);
  ASSERT_NE(page, nullptr);
  clickFirstRow(*page);
  QPointer<screens::StockDetailDialog> dialog = detailDialog(*screen);
  ASSERT_TRUE(dialog);
  ASSERT_TRUE(waitFor([&] { return dialog->isVisible(); }));
  QLineEdit* search = page->searchField()->lineEdit();

  // Keys go where a real keyboard sends them: to the focused control.
  const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, key, modifiers);
  };
  for (const auto& [key, modifiers] : std::initializer_list<std::pair<Qt::Key, Qt::KeyboardModifiers>>{
           {Qt::Key_5, Qt::ControlModifier},
           {Qt::Key_7, Qt::ControlModifier},
           {Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier},
           {Qt::Key_F5, Qt::NoModifier},
           {Qt::Key_R, Qt::ControlModifier},
           {Qt::Key_F, Qt::ControlModifier},
           {Qt::Key_Q, Qt::ControlModifier}}) {
    press(key, modifiers);
    SCOPED_TRACE(QKeySequence(QKeyCombination(modifiers, key)).toString().toStdString());
    EXPECT_EQ(screen->controller()->page(), screens::AppPage::shadow);
    EXPECT_FALSE(screen->controller()->systemRefreshRunning());
    EXPECT_FALSE(screen->controller()->loading());
    EXPECT_TRUE(screen->isVisible());
    EXPECT_FALSE(search->hasFocus());
  }
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("600"));
  EXPECT_TRUE(search->text().isEmpty());
  EXPECT_EQ(page->shownPositions().size(), 2u);

  // Tab and Shift+Tab cycle through the dialog's own controls and never reach the page.
  for (int i = 0; i < 8; ++i) {
    press(i < 4 ? Qt::Key_Tab : Qt::Key_Backtab, i < 4 ? Qt::NoModifier : Qt::ShiftModifier);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_TRUE(QApplication::focusWidget() == dialog ||
                dialog->isAncestorOf(QApplication::focusWidget()))
        << QApplication::focusWidget()->metaObject()->className();
  }

  // A key that still reaches a control behind the dialog is dropped; Escape there closes it.
  search->setFocus();
  QTest::keyClicks(search, QStringLiteral("600"));
  EXPECT_TRUE(search->text().isEmpty());
  QTest::keyClick(search, Qt::Key_Escape);
  ASSERT_TRUE(waitFor([&] { return !dialog || !dialog->isVisible(); }));
  EXPECT_FALSE(project_.exists("/runs.txt"));

  // Closed: the keys act again.
  QTest::keyClick(screen.get(), Qt::Key_3, Qt::ControlModifier);
  EXPECT_EQ(screen->controller()->page(), screens::AppPage::alerts);
}

TEST_F(KeyboardTest, EscapeClosesTheDetailDialogFromItsButtons) {
  auto screen = loadedScreen();
  QTest::keyClick(screen.get(), Qt::Key_2, Qt::ControlModifier);
  screens::ShadowPoolPage* page = shadowPage(*screen);
  ASSERT_NE(page, nullptr);
  clickFirstRow(*page);
  QPointer<screens::StockDetailDialog> dialog = detailDialog(*screen);
  ASSERT_TRUE(dialog);
  dialog->copyButton()->setFocus();
  ASSERT_TRUE(dialog->copyButton()->hasFocus());
  QTest::keyClick(dialog->copyButton(), Qt::Key_Escape);
  ASSERT_TRUE(waitFor([&] { return !dialog || !dialog->isVisible(); }));
  EXPECT_EQ(screen->controller()->page(), screens::AppPage::shadow);
}

// The Tab stops met from `start` with `key` until the keyboard comes back to it (at most 400).
std::vector<QWidget*> tabChain(QWidget* start, Qt::Key key) {
  std::vector<QWidget*> chain;
  start->setFocus(key == Qt::Key_Tab ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  for (int i = 0; i < 400; ++i) {
    QWidget* focused = QApplication::focusWidget();
    if (focused == nullptr || (i > 0 && focused == start)) {
      break;
    }
    chain.push_back(focused);
    QTest::keyClick(focused, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
  }
  return chain;
}

std::string describe(const std::vector<QWidget*>& chain) {
  std::string text;
  for (QWidget* widget : chain) {
    text += widget->metaObject()->className();
    if (auto* button = qobject_cast<QAbstractButton*>(widget); button != nullptr && !button->text().isEmpty()) {
      text += "(" + button->text().toStdString() + ")";
    }
    text += " ";
  }
  return text;
}

// On every page Tab goes round the whole window, top bar, rail and page, and comes back to where
// it started; Shift+Tab meets the same stops in the reverse order. The settings page builds its
// fields anew each time it is shown, so it is visited twice.
TEST_F(KeyboardTest, TabGoesRoundEveryPageAndShiftTabRetracesIt) {
  auto screen = loadedScreen();
  QWidget* first = screen->topNav()->navItems().front();
  QWidget* rail = screen->body()->leftRail();
  const auto pages = {0, 1, 2, 3, 4, 5, 6, 0, 6};
  for (const int index : pages) {
    QTest::keyClick(screen.get(), static_cast<Qt::Key>(Qt::Key_1 + index), Qt::ControlModifier);
    ASSERT_EQ(screen->controller()->page(), screens::kAppPages[std::size_t(index)]);
    QApplication::processEvents();
    SCOPED_TRACE(index + 1);
    const std::vector<QWidget*> forward = tabChain(first, Qt::Key_Tab);
    ASSERT_LT(forward.size(), 400u) << describe(forward);
    // Back at the start: the chain closed through the top bar.
    EXPECT_EQ(QApplication::focusWidget(), first) << describe(forward);
    const auto inside = [&](QWidget* area) {
      return std::count_if(forward.begin(), forward.end(),
                           [&](QWidget* widget) { return area->isAncestorOf(widget); });
    };
    EXPECT_GE(inside(screen->topNav()), 8) << describe(forward);  // pages and buttons
    EXPECT_GE(inside(rail), 2) << describe(forward);              // the rail's add buttons
    QWidget* page = screen->body()->pageWidget(screens::kAppPages[std::size_t(index)]);
    ASSERT_NE(page, nullptr);
    EXPECT_GE(inside(page), 1) << describe(forward);
    // Each stop once, and only shown ones.
    for (std::size_t i = 0; i < forward.size(); ++i) {
      EXPECT_TRUE(forward[i]->isVisible()) << i;
      EXPECT_EQ(std::count(forward.begin(), forward.end(), forward[i]), 1) << describe(forward);
    }

    std::vector<QWidget*> backward = tabChain(first, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), first) << describe(backward);
    ASSERT_FALSE(backward.empty());
    // Both start at the top bar's first page; the rest is the same stops, reversed.
    std::reverse(backward.begin() + 1, backward.end());
    EXPECT_EQ(backward, forward) << "forward:  " << describe(forward) << "\nbackward: " << describe(backward);
  }
}

TEST_F(KeyboardTest, CtrlQClosesTheWindow) {
  auto screen = loadedScreen();
  ASSERT_TRUE(screen->isVisible());
  QTest::keyClick(screen.get(), Qt::Key_Q, Qt::ControlModifier);
  EXPECT_FALSE(screen->isVisible());
}

TEST_F(KeyboardTest, TooltipsNameTheKeys) {
  auto screen = loadedScreen();
  TopNav* nav = screen->topNav();
  EXPECT_EQ(nav->reloadButton()->toolTip(), QStringLiteral("重新读取本地报告（F5 / Ctrl+R）"));
  EXPECT_EQ(nav->systemRefreshButton()->toolTip(), QStringLiteral("触发完整系统刷新（Ctrl+Shift+R）"));
  EXPECT_EQ(nav->reportsFolderButton()->toolTip(), QStringLiteral("打开 reports/latest"));
  ASSERT_EQ(nav->navItems().size(), 7u);
  EXPECT_EQ(nav->navItems()[0]->toolTip(), QStringLiteral("今日看板（Ctrl+1）"));
  EXPECT_EQ(nav->navItems()[6]->toolTip(), QStringLiteral("设置（Ctrl+7）"));

  QTest::keyClick(screen.get(), Qt::Key_2, Qt::ControlModifier);
  ASSERT_NE(shadowPage(*screen), nullptr);
  EXPECT_EQ(shadowPage(*screen)->searchField()->lineEdit()->toolTip(), QStringLiteral("搜索代码/名称（Ctrl+F）"));
}

}  // namespace
}  // namespace zorvane::shell
