/*
 * Exercises the dashboard screen end to end: each fixture test builds a DashboardScreen over a
 * temporary project written by ProjectFixture, with a fake clock and a stub launcher, then checks
 * what the top navigation, header status, left rail, notices and dialogs show. makeScreen fills
 * the controller options that every test shares, and loadScreen starts loading and blocks until
 * the controller stops reporting loading, so checks after it see loaded data. The tests drive the
 * UI through real clicks and menu triggers, and use waitFor wherever the result arrives through
 * posted events or background work. A few plain tests check HeaderStatus, AutoRefreshMenuButton
 * and the banner text directly, without a screen.
 */
#include "project_fixture.h"

#include "screens/desktop/exact_desktop_dashboard.h"
#include "screens/disclaimer/disclaimer_notice_banner.h"
#include "screens/editors/holding_editor_dialog.h"
#include "screens/editors/watchlist_editor_dialog.h"
#include "screens/kit/confirm_dialog.h"
#include "screens/kit/elided_label.h"
#include "screens/kit/icon_button.h"
#include "screens/kit/load_error_view.h"
#include "screens/kit/notice_toast.h"
#include "screens/kit/palette.h"
#include "screens/kit/rail_empty.h"
#include "screens/rail/holding_row_tile.h"
#include "screens/rail/left_rail.h"
#include "screens/rail/rail_section_header.h"
#include "screens/rail/watch_row.h"
#include "screens/stock_detail/stock_detail_dialog.h"
#include "shell/auto_refresh_menu_button.h"
#include "shell/dashboard_screen.h"
#include "shell/header_status.h"
#include "shell/nav_item.h"
#include "shell/top_action_button.h"
#include "shell/top_nav.h"
#include "store/text_formats.h"

#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace zorvane::shell {
namespace {

using screens::Palette;
using testing::FakeClock;
using testing::localTime;
using testing::ProjectFixture;
using testing::waitFor;

// Shared fixture: a project directory on disk plus a fake clock, both living as long as the test
// so screens built from them stay valid.
class ScreenTest : public ::testing::Test {
 protected:
  // The clock is fixed at 09:30, ten minutes after the report's data time of 09:20, so a default
  // screen is not stale. Accepted settings are written so the disclaimer banner shows an
  // acceptance time.
  ScreenTest() : clock_(localTime(2026, 6, 29, 9, 30, 0)) { project_.writeAcceptedSettings(); }

  // Root, clock and launcher are always overwritten here, so callers can only customise the other
  // options; tests that need their own launcher build the screen by hand.
  std::unique_ptr<DashboardScreen> makeScreen(DashboardController::Options options = {}) {
    options.root = project_.rootText();
    options.clock = clock_.clock();
    options.launcher = [](const integrations::LaunchCommand&) { return QString(); };
    auto screen = std::make_unique<DashboardScreen>(std::move(options));
    // 1400 is wider than the 1280 minimum frame, so a default screen shows no horizontal scroll
    // bar.
    screen->resize(1400, 900);
    // The screen must be shown, or the isVisible checks in the tests would fail.
    screen->show();
    return screen;
  }

  // An ASSERT inside this void helper only returns from the helper, so a load that never finishes
  // fails the test but does not stop the caller's later checks.
  void loadScreen(DashboardScreen& screen) {
    screen.start();
    ASSERT_TRUE(waitFor([&] { return !screen.controller()->loading(); }));
  }

  // The tests compare this list in order, so they depend on findChildren walking the rail's
  // section headers top to bottom.
  static QStringList railHeadings(const DashboardScreen& screen) {
    QStringList titles;
    for (auto* header : screen.body()->leftRail()->content()->findChildren<screens::RailSectionHeader*>()) {
      titles << header->title();
    }
    return titles;
  }

  // Same as railHeadings, but collects the placeholder texts that sections show when they are
  // empty.
  static QStringList railEmptyTexts(const DashboardScreen& screen) {
    QStringList texts;
    for (auto* empty : screen.body()->leftRail()->content()->findChildren<screens::RailEmpty*>()) {
      texts << empty->text();
    }
    return texts;
  }

  ProjectFixture project_;
  FakeClock clock_;
};

// The launcher returns a message together with a detail; the message goes into visible text and
// the detail into a tooltip, both for the status line and for the notice toast.
TEST_F(ScreenTest, FailureDetailsBecomeTooltipsOfTheStatusLineAndTheNotice) {
  DashboardController::Options options;
  options.root = project_.rootText();
  options.clock = clock_.clock();
  options.launcher = [](const integrations::LaunchCommand&) {
    return integrations::FailureText(QStringLiteral("找不到程序 xdg-open"),
                                     QStringLiteral("xdg-open: not found in PATH"));
  };
  DashboardScreen screen(std::move(options));
  screen.resize(1400, 900);
  screen.show();
  loadScreen(screen);
  HeaderStatus* status = screen.topNav()->headerStatus();

  // Opening the reports folder calls the failing launcher, and the resulting failure message
  // reaches the second status line.
  screen.controller()->_openReportsFolder(*screen.controller()->snapshot());
  EXPECT_TRUE(status->secondLineText().endsWith(QStringLiteral("打开报告目录失败：找不到程序 xdg-open")))
      << status->secondLineText().toStdString();
  EXPECT_EQ(status->toolTip(), QStringLiteral("xdg-open: not found in PATH"));
  // The next message has no detail: the tooltip goes with the message it belonged to.
  screen.controller()->_setAutoRefreshMode(AutoRefreshMode::off);
  EXPECT_TRUE(status->toolTip().isEmpty());

  // A notice with a detail takes that detail as its tooltip.
  screen.controller()->pageActions().showNotice(QStringLiteral("打开同花顺失败：找不到程序 同花顺"),
                                                QStringLiteral("同花顺: not found in PATH"));
  EXPECT_EQ(screen.notice()->text(), QStringLiteral("打开同花顺失败：找不到程序 同花顺"));
  EXPECT_EQ(screen.notice()->toolTip(), QStringLiteral("同花顺: not found in PATH"));
  // The toast must receive mouse events, or hovering over it could never show the tooltip.
  EXPECT_FALSE(screen.notice()->testAttribute(Qt::WA_TransparentForMouseEvents));
  // A notice without a detail clears the previous tooltip instead of keeping it.
  screen.controller()->pageActions().showNotice(QStringLiteral("已尝试打开同花顺"));
  EXPECT_TRUE(screen.notice()->toolTip().isEmpty());
}

TEST_F(ScreenTest, BeforeTheFirstLoadTheHeaderShowsTheEmptySnapshot) {
  auto screen = makeScreen();
  // start is not followed by a wait, so the checks below see the screen while it is still loading.
  screen->start();
  TopNav* nav = screen->topNav();
  // During loading the reload button is busy and disabled, which stops a second load from being
  // started on top of the first.
  EXPECT_TRUE(nav->reloadButton()->busy());
  EXPECT_FALSE(nav->reloadButton()->isEnabled());
  EXPECT_EQ(nav->headerStatus()->firstLineText(), QStringLiteral("数据时间  -"));
  EXPECT_TRUE(nav->headerStatus()->secondLineText().endsWith(QStringLiteral(" · 状态未知")));
  // Before any load the status is unknown, yet the dot is still green.
  EXPECT_EQ(nav->headerStatus()->dotColor(), Palette::green());
  EXPECT_EQ(nav->autoRefreshButton()->toolTip(), QStringLiteral("自动刷新：关闭"));
  // Before the first load the rail is built from the empty snapshot, so both counts read zero and
  // the empty placeholders show.
  EXPECT_EQ(railHeadings(*screen),
            (QStringList{"自选股 · 主账号", "我的持仓（0）", "持仓提醒（0）"}));
  EXPECT_EQ(railEmptyTexts(*screen), (QStringList{"暂无自选股，点 + 添加", "暂无打开持仓"}));

  // The tabs work while loading.
  ASSERT_EQ(nav->navItems().size(), 7u);
  // Index 1 is the shadow page. The controller, the tab selection and the body all switch even
  // though loading has not finished.
  nav->navItems()[1]->click();
  EXPECT_EQ(screen->controller()->page(), screens::AppPage::shadow);
  EXPECT_TRUE(nav->navItems()[1]->selected());
  EXPECT_FALSE(nav->navItems()[0]->selected());
  EXPECT_EQ(screen->body()->page(), screens::AppPage::shadow);

  ASSERT_TRUE(waitFor([&] { return !screen->controller()->loading(); }));
  EXPECT_FALSE(nav->reloadButton()->busy());
  EXPECT_TRUE(nav->reloadButton()->isEnabled());
  // Once loaded, the first line shows the report's data time, not the fake clock's time.
  EXPECT_EQ(nav->headerStatus()->firstLineText(), QStringLiteral("数据时间  2026-06-29 09:20"));
}

// HeaderStatus::secondLine is static and needs only a snapshot, so market state can be checked
// without a screen. Cases: a day the built-in calendar closes names the next trading day; a moment
// after the close on an open day also reads as closed; the morning of that same day reads as open;
// and with the calendar disabled, the closed day reads as open.
TEST(HeaderStatusLine, WithTheCalendarOnAClosedMarketNamesTheNextTradingDay) {
  snapshot::DashboardSnapshot snapshot = snapshot::DashboardSnapshot::empty();
  snapshot.pipeline.status = "ok";
  struct Case {
    store::TimePoint at;
    bool calendar;
    const char* line;
  };
  const Case cases[] = {
      {localTime(2026, 10, 5, 10, 0), true, "A股休市 · 下一交易日 2026-10-08 · 刷新正常"},
      {localTime(2026, 10, 9, 15, 30), true, "A股休市 · 下一交易日 2026-10-12 · 刷新正常"},
      {localTime(2026, 10, 9, 10, 0), true, "A股开盘中 · 刷新正常"},
      {localTime(2026, 10, 5, 10, 0), false, "A股开盘中 · 刷新正常"},
  };
  for (const Case& c : cases) {
    snapshot.loadedAt = c.at;
    // builtIn(false) gives a calendar with no holidays, which is why the last case reports the
    // market open.
    snapshot.calendar = store::TradingCalendar::builtIn(c.calendar);
    // The case's date text is printed on failure, because the cases differ only in time and
    // calendar.
    EXPECT_EQ(HeaderStatus::secondLine(snapshot, std::nullopt), QString::fromUtf8(c.line))
        << store::_dateText(c.at);
  }
}

TEST_F(ScreenTest, StaleReportTurnsTheFirstLineAndDotAmber) {
  clock_.set(localTime(2026, 6, 29, 10, 5, 0));  // 45 minutes after generation
  auto screen = makeScreen();
  loadScreen(*screen);
  HeaderStatus* status = screen->topNav()->headerStatus();
  // Data time 09:20 against a clock of 10:05 gives 45 minutes. The first line then swaps its label
  // for the stale text with a relative age and is flagged as a warning.
  EXPECT_EQ(status->firstLineText(), QStringLiteral("报告过期  45分钟前"));
  EXPECT_TRUE(status->firstLineWarns());
  EXPECT_EQ(status->dotColor(), Palette::amber());
}

// A failed pipeline status only changes the second line's wording; the dot turns amber only while
// a system refresh is running.
TEST_F(ScreenTest, DotFollowsPipelineHealthAndRunningRefresh) {
  project_.write("/reports/latest/pipeline_status.json", R"({"status": "failed"})");
  // The refresh script sleeps for half a second, so the refresh is still running when the checks
  // after the click read its state.
  project_.writeRefreshScript("time.sleep(0.5)");
  auto screen = makeScreen();
  loadScreen(*screen);
  TopNav* nav = screen->topNav();
  EXPECT_EQ(nav->headerStatus()->dotColor(), Palette::green());
  EXPECT_TRUE(nav->headerStatus()->secondLineText().endsWith(QStringLiteral(" · 刷新异常")));

  // While the system refresh runs, its button is highlighted, disabled and shows the sync icon;
  // afterwards it returns to play_arrow and becomes clickable again.
  nav->systemRefreshButton()->click();
  ASSERT_TRUE(screen->controller()->systemRefreshRunning());
  EXPECT_EQ(nav->headerStatus()->dotColor(), Palette::amber());
  EXPECT_TRUE(nav->systemRefreshButton()->highlighted());
  EXPECT_FALSE(nav->systemRefreshButton()->isEnabled());
  EXPECT_EQ(nav->systemRefreshButton()->iconName(), QStringLiteral("sync"));
  EXPECT_TRUE(nav->headerStatus()->secondLineText().endsWith(QStringLiteral(" · 系统刷新启动中...")));
  ASSERT_TRUE(waitFor([&] { return !screen->controller()->systemRefreshRunning(); }));
  EXPECT_EQ(nav->systemRefreshButton()->iconName(), QStringLiteral("play_arrow"));
  EXPECT_TRUE(nav->systemRefreshButton()->isEnabled());
}

// The menu has four modes. Entry 2 is the 60-second report mode and entry 0 switches auto refresh
// off.
TEST_F(ScreenTest, MenuEntriesSwitchTheModeAndTooltipFollows) {
  auto screen = makeScreen();
  loadScreen(*screen);
  AutoRefreshMenuButton* button = screen->topNav()->autoRefreshButton();
  const QList<QAction*> entries = button->modeMenu()->actions();
  ASSERT_EQ(entries.size(), 4);
  EXPECT_EQ(entries[3]->text(), QStringLiteral("智能盘中"));
  entries[2]->trigger();
  EXPECT_EQ(screen->controller()->autoRefreshMode(), AutoRefreshMode::report60);
  EXPECT_EQ(button->toolTip(), QStringLiteral("自动刷新：60秒读报告"));
  // Changing the mode also posts a status message that names the new mode.
  EXPECT_TRUE(screen->topNav()->headerStatus()->secondLineText().endsWith(
      QStringLiteral("自动刷新已开启：60秒读报告")));
  button->modeMenu()->actions()[0]->trigger();
  // Switching off drops the refresh timer entirely rather than just stopping it.
  EXPECT_EQ(screen->controller()->refreshTimer(), nullptr);
}

TEST(AutoRefreshMenu, OpensWithoutARedBandOverTheCurrentMark) {
  // The button starts in one mode and then moves to smart, so the check covers a mark that has
  // moved.
  AutoRefreshMenuButton button(AutoRefreshMode::report30, {});
  button.setMode(AutoRefreshMode::smart);
  QMenu* menu = button.modeMenu();
  // No action is active, so opening the menu does not highlight the checked entry.
  EXPECT_EQ(menu->activeAction(), nullptr);
  // Hover and keyboard highlight: a pale band with dark text, never the mark's red.
  const QColor band = menu->palette().color(QPalette::Highlight);
  // Alpha below 64 out of 255 keeps the hover band pale, so it never resembles the red mark.
  EXPECT_LT(band.alpha(), 64);
  EXPECT_EQ(menu->palette().color(QPalette::HighlightedText), Palette::ink());
}

// The frame never shrinks below 1280 pixels: a narrower window shows a horizontal scroll bar, and
// a wider one stretches the frame and hides the bar.
TEST_F(ScreenTest, FrameIsAtLeast1280WideAndScrollsHorizontally) {
  auto screen = makeScreen();
  loadScreen(*screen);
  auto* scroll = screen->findChild<QScrollArea*>();
  ASSERT_NE(scroll, nullptr);
  screen->resize(1180, 800);
  // The layout and the scroll bars follow from posted requests: wait for both.
  EXPECT_TRUE(waitFor([&] {
    return screen->frame()->width() == 1280 && scroll->horizontalScrollBar()->isVisible();
  })) << screen->frame()->width();
  // Vertically the frame fills the viewport exactly, so only horizontal scrolling appears.
  EXPECT_EQ(screen->frame()->height(), scroll->viewport()->height());

  screen->resize(1600, 800);
  EXPECT_TRUE(waitFor([&] {
    return screen->frame()->width() == 1600 && !scroll->horizontalScrollBar()->isVisible();
  })) << screen->frame()->width();
}

TEST_F(ScreenTest, FailedFirstLoadShowsErrorViewWhoseRetryReloads) {
  // Without the shadow report, the first load fails.
  project_.remove("/reports/latest/market_scan_shadow.json");
  auto screen = makeScreen();
  loadScreen(*screen);
  screens::LoadErrorView* error = screen->loadErrorView();
  ASSERT_NE(error, nullptr);
  EXPECT_TRUE(error->isVisible());
  EXPECT_TRUE(error->errorText().contains(QStringLiteral("market_scan_shadow.json")));
  // The failure replaces only the body. The top navigation stays visible and still shows the empty
  // data time.
  EXPECT_TRUE(screen->topNav()->isVisible());
  EXPECT_EQ(screen->topNav()->headerStatus()->firstLineText(), QStringLiteral("数据时间  -"));

  // The report is restored before the retry, so the retry loads successfully.
  project_.writeShadowReport();
  error->retryButton()->click();
  // Clicking retry starts a reload at once, so loading is already true when the next line checks
  // it.
  EXPECT_TRUE(screen->controller()->loading());
  ASSERT_TRUE(waitFor([&] { return !screen->controller()->loading(); }));
  // After a successful load the error view is gone altogether, not just hidden, and the body shows
  // again.
  EXPECT_EQ(screen->loadErrorView(), nullptr);
  EXPECT_TRUE(screen->body()->isVisible());
}

TEST_F(ScreenTest, RailListsWatchlistFirstThreePositionsAndAlerts) {
  // Two closed rows, spelled in different cases, and three open rows; only the first has shares.
  project_.writePositions(R"([
    {"code": "000001", "name": "平安银行", "side": "CLOSED", "buy_price": 10.0},
    {"code": "600000", "name": "浦发银行", "side": "closed", "buy_price": 7.5},
    {"code": "600519", "name": "贵州茅台", "side": "BUY", "buy_price": 1480.0, "shares": 100},
    {"code": "000858", "name": "五粮液", "side": "BUY", "buy_price": 130.0},
    {"code": "300750", "name": "宁德时代", "side": "BUY", "buy_price": 190.0}])");
  auto screen = makeScreen();
  loadScreen(*screen);
  const QStringList headings = railHeadings(*screen);
  ASSERT_EQ(headings.size(), 3);
  EXPECT_EQ(headings[0], QStringLiteral("自选股 · 主账号"));
  // The heading counts all five rows, closed ones included, while the rail shows only three tiles
  // below.
  EXPECT_EQ(headings[1], QStringLiteral("我的持仓（5）"));
  EXPECT_TRUE(headings[2].startsWith(QStringLiteral("持仓提醒（")));

  const auto tiles = screen->body()->leftRail()->content()->findChildren<screens::HoldingRowTile*>();
  ASSERT_EQ(tiles.size(), 3);
  // Tiles follow file order. The two closed rows come first, with grey prices, and the open one's
  // price is red.
  EXPECT_EQ(tiles[0]->nameLabel()->text(), QStringLiteral("平安银行"));
  EXPECT_EQ(tiles[0]->priceLabel()->color(), Palette::secondaryGrey());
  EXPECT_EQ(tiles[1]->priceLabel()->color(), Palette::secondaryGrey());
  EXPECT_EQ(tiles[2]->priceLabel()->color(), Palette::red());
  // The holding price is shown with three decimals: 1480.0 becomes "1480.000".
  EXPECT_EQ(tiles[2]->priceLabel()->text(), QStringLiteral("1480.000"));
  // A row with no stop loss and no shares shows dashes for both.
  EXPECT_EQ(tiles[0]->stopLabel()->text(), QStringLiteral("止损 - · 数量 -"));
  EXPECT_FALSE(railEmptyTexts(*screen).contains(QStringLiteral("暂无打开持仓")));

  const auto watch = screen->body()->leftRail()->content()->findChildren<screens::WatchRow*>();
  ASSERT_EQ(watch.size(), 1);
  EXPECT_EQ(watch[0]->rankLabel()->text(), QStringLiteral("600519 · #1"));
  // The watch row shows its code with its rank, and the price with two decimals.
  EXPECT_EQ(watch[0]->priceLabel()->text(), QStringLiteral("1500.00"));
}

TEST_F(ScreenTest, RailButtonsAndMenusOpenTheControllersDialogs) {
  project_.writePositions(R"([{"code": "600519", "name": "贵州茅台", "buy_price": 1480.0}])");
  auto screen = makeScreen();
  loadScreen(*screen);
  // QPointer turns to null if the dialog is deleted, so later checks never touch a freed dialog.
  QPointer<QDialog> opened;
  QObject::connect(screen->controller(), &DashboardController::dialogOpened,
                   [&](QDialog* dialog) { opened = dialog; });
  screens::LeftRail* rail = screen->body()->leftRail();
  EXPECT_EQ(rail->addWatchlistButton()->toolTip(), QStringLiteral("新增自选股"));
  EXPECT_EQ(rail->addHoldingButton()->toolTip(), QStringLiteral("新增持仓"));

  rail->addHoldingButton()->click();
  // The dialog opens through the controller and its dialogOpened signal, possibly after the click
  // returns, so the test polls for it.
  ASSERT_TRUE(waitFor([&] { return qobject_cast<screens::HoldingEditorDialog*>(opened.data()) != nullptr; }));
  // Each dialog is rejected before the next button is clicked, so the next dialog opened is the
  // one the test waits for.
  opened->reject();

  rail->addWatchlistButton()->click();
  ASSERT_TRUE(waitFor([&] { return qobject_cast<screens::WatchlistEditorDialog*>(opened.data()) != nullptr; }));
  opened->reject();

  const auto watch = rail->content()->findChildren<screens::WatchRow*>();
  ASSERT_EQ(watch.size(), 1);
  EXPECT_EQ(watch[0]->menuButton()->toolTip(), QStringLiteral("自选股操作"));
  const QList<QAction*> watchEntries = watch[0]->menuButton()->menu()->actions();
  ASSERT_EQ(watchEntries.size(), 2);
  EXPECT_EQ(watchEntries[0]->text(), QStringLiteral("编辑"));
  // The second watch entry asks for confirmation; its message names the stock and the code.
  watchEntries[1]->trigger();
  ASSERT_TRUE(waitFor([&] { return qobject_cast<screens::ConfirmDialog*>(opened.data()) != nullptr; }));
  EXPECT_EQ(qobject_cast<screens::ConfirmDialog*>(opened.data())->message(),
            QStringLiteral("确认从当前账号自选股删除 贵州茅台 600519 吗？"));
  opened->reject();

  const auto tiles = rail->content()->findChildren<screens::HoldingRowTile*>();
  ASSERT_EQ(tiles.size(), 1);
  EXPECT_EQ(tiles[0]->menuButton()->toolTip(), QStringLiteral("持仓操作"));
  // The first holding action opens the holding editor in edit mode, as its title shows.
  tiles[0]->menuButton()->menu()->actions()[0]->trigger();
  ASSERT_TRUE(waitFor([&] { return qobject_cast<screens::HoldingEditorDialog*>(opened.data()) != nullptr; }));
  EXPECT_EQ(qobject_cast<screens::HoldingEditorDialog*>(opened.data())->title(), QStringLiteral("编辑持仓"));
  opened->reject();
}

// No load is needed, because notices work as soon as the screen exists.
TEST_F(ScreenTest, TimedNoticeKeepsItsTimeAndTheNextNoticeTheUsualOne) {
  auto screen = makeScreen();
  const screens::PageActions actions = screen->controller()->pageActions();
  screens::NoticeToast* toast = screen->notice();

  actions.notify(QStringLiteral("设置已保存，重新读取后生效"), 4000);
  EXPECT_TRUE(toast->isVisible());
  EXPECT_EQ(toast->text(), "设置已保存，重新读取后生效");
  // An explicit duration is kept for that notice only.
  EXPECT_EQ(toast->durationMs(), 4000);

  actions.notify(QStringLiteral("已复制股票代码 600519"));
  EXPECT_EQ(toast->text(), "已复制股票代码 600519");
  // A later notice given no duration falls back to the toast's default rather than keeping 4000.
  EXPECT_EQ(toast->durationMs(), screens::NoticeToast::kDurationMs);
}

TEST_F(ScreenTest, NoticeShowsAboveADetailDialogsOverlay) {
  // As in the program: the screen inside a window, the detail dialog covering that window.
  QWidget window;
  window.resize(1400, 900);
  // The screen sits inside a layout in a plain top-level window, so the dialog and the toast both
  // attach to that window.
  auto* screen = new DashboardScreen([this] {
    DashboardController::Options options;
    options.root = project_.rootText();
    options.clock = clock_.clock();
    return options;
  }());
  auto* column = new QVBoxLayout(&window);
  column->addWidget(screen);
  window.show();
  auto* dialog = screens::showStockDetailDialog(screen, QStringLiteral("600519"), {}, {}, QString(),
                                               QString(), QStringLiteral("贵州茅台"),
                                               QStringLiteral("同花顺"), {});
  ASSERT_NE(dialog, nullptr);
  // The detail dialog is parented to the top-level window, so it covers the whole window,
  // including the screen.
  ASSERT_EQ(dialog->parentWidget(), &window);

  screen->showNotice(QStringLiteral("已复制股票代码 600519"), 0);
  screens::NoticeToast* toast = screen->notice();
  ASSERT_NE(toast, nullptr);
  EXPECT_TRUE(toast->isVisible());
  ASSERT_EQ(toast->parentWidget(), &window);
  // Among siblings, later children paint on top; the toast coming after the dialog means it shows
  // above the dialog's overlay.
  EXPECT_GT(window.children().indexOf(toast), window.children().indexOf(dialog));
  // The toast sits near the window's bottom edge, within 60 pixels of it.
  EXPECT_GT(toast->geometry().bottom(), window.height() - 60);
}

TEST_F(ScreenTest, BannerShowsAcceptanceAboveThePage) {
  auto screen = makeScreen();
  loadScreen(*screen);
  screens::DisclaimerNoticeBanner* banner = screen->body()->banner();
  ASSERT_NE(banner, nullptr);
  // The acceptance time in the text comes from the settings written in the fixture constructor.
  EXPECT_EQ(banner->text(),
            QStringLiteral("免责提示：本系统仅用于量化研究与辅助复盘，不构成投资建议；所有交易决策和盈亏风险由用户自行承担。"
                           "已确认 2026-06-29 08:00"));
  store::AppSettings none = store::AppSettings::empty();
  // The static overload builds the text from settings alone; with empty settings it ends by saying
  // the disclaimer has not been confirmed yet.
  EXPECT_TRUE(screens::DisclaimerNoticeBanner::text(none).endsWith(QStringLiteral("承担。尚未确认免责协议")));
}

}  // namespace
}  // namespace zorvane::shell
