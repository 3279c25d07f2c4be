/*
 * Tests DashboardController against a temporary project folder and a fake clock, covering loading
 * and reloading, the editor and confirm dialogs whose saves queue a write followed by a reload,
 * the auto-refresh timer modes and smart slots, the external refresh pipeline's outcomes and how
 * it is stopped, and the disclaimer flow. ControllerTest builds each controller rooted at the
 * fixture with the fake clock and records the last dialog it opens through dialogOpened. It also
 * provides waits for idleness and for already queued zero-time calls. Most tests follow one order:
 * start, wait for loading to end, act, wait until neither a load nor a change is pending, then
 * check the snapshot, the status line and the files.
 */
#include "project_fixture.h"

#include "screens/disclaimer/disclaimer_dialog.h"
#include "screens/editors/account_editor_dialog.h"
#include "screens/editors/holding_editor_dialog.h"
#include "screens/editors/watchlist_editor_dialog.h"
#include "screens/kit/confirm_dialog.h"
#include "screens/kit/holding_text_field.h"
#include "shell/dashboard_controller.h"
#include "store/app_settings.h"
#include "store/json_values.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <csignal>
#include <memory>

namespace zorvane::shell {
namespace {

using testing::FakeClock;
using testing::localTime;
using testing::ProjectFixture;
using testing::waitFor;

class ControllerTest : public ::testing::Test {
 protected:
  // The fake clock starts at 2026-06-29 10:15:07, which is why every successful refresh status
  // reads 10:15:07. The accepted settings written here keep disclaimer dialogs out of the ordinary
  // tests, which the null lastDialog_ check in the account-deletion test relies on;
  // DisclaimerFlowTest overwrites them.
  ControllerTest() : clock_(localTime(2026, 6, 29, 10, 15, 7)) { project_.writeAcceptedSettings(); }

  // Root and clock are always overwritten, so callers only fill in the other options.
  std::unique_ptr<DashboardController> makeController(DashboardController::Options options = {}) {
    options.root = project_.rootText();
    options.clock = clock_.clock();
    auto controller = std::make_unique<DashboardController>(std::move(options));
    // Connected before start() so that a dialog opened by the first load is caught too. The
    // QPointer member turns null on its own once the dialog object is deleted.
    QObject::connect(controller.get(), &DashboardController::dialogOpened,
                     [this](QDialog* dialog) { lastDialog_ = dialog; });
    return controller;
  }

  // Starts the first load and waits for it.
  std::unique_ptr<DashboardController> startedController(DashboardController::Options options = {}) {
    auto controller = makeController(std::move(options));
    controller->start();
    // EXPECT rather than ASSERT, because gtest's fatal assertions only compile in functions
    // returning void.
    EXPECT_TRUE(waitFor([&] { return !controller->loading(); }));
    return controller;
  }

  store::Json readJson(const QString& relative) const {
    // Reads the file as it is on disk now, independent of the controller's snapshot.
    return store::Json::parse(project_.read(relative).toStdString());
  }

  // Waits for a dialog of type T opened by the controller.
  template <typename T>
  T* dialogOf() {
    // Matches only when the most recent dialog has type T, so an earlier dialog of another type
    // never satisfies the wait.
    EXPECT_TRUE(waitFor([&] { return qobject_cast<T*>(lastDialog_.data()) != nullptr; }));
    return qobject_cast<T*>(lastDialog_.data());
  }

  static void waitIdle(DashboardController& controller) {
    // A fatal failure here only returns from this helper; the calling test keeps running past it.
    ASSERT_TRUE(waitFor([&] { return !controller.loading() && !controller.changePending(); }));
  }

  // Runs every call queued before this one (the controller's zero-time timers included), so a
  // check that nothing happened comes after the controller had its chance.
  static void drainQueuedCalls() {
    // The flag lives on this stack frame and is captured by reference; the wait must spin the
    // event loop for the timer to fire at all.
    bool done = false;
    QTimer::singleShot(0, [&] { done = true; });
    ASSERT_TRUE(waitFor([&] { return done; }));
  }

  ProjectFixture project_;
  FakeClock clock_;
  QPointer<QDialog> lastDialog_;
};

// Nothing happens before start(): the controller shows a placeholder snapshot whose report date is
// "-".
TEST_F(ControllerTest, StartsOffWithDashboardAndNoStatus) {
  auto controller = makeController();
  EXPECT_EQ(controller->page(), screens::AppPage::dashboard);
  EXPECT_EQ(controller->autoRefreshMode(), AutoRefreshMode::off);
  EXPECT_FALSE(controller->systemRefreshRunning());
  EXPECT_FALSE(controller->statusMessage().has_value());
  EXPECT_EQ(controller->refreshTimer(), nullptr);
  // Before the first load the empty snapshot is shown.
  EXPECT_EQ(controller->snapshot()->reportDate, "-");
  EXPECT_TRUE(controller->snapshot()->shadowRows.empty());

  controller->start();
  // start() marks loading before it returns, while the load itself finishes later, hence the wait.
  EXPECT_TRUE(controller->loading());
  ASSERT_TRUE(waitFor([&] { return !controller->loading(); }));
  EXPECT_EQ(controller->snapshot()->reportDate, "2026-06-29");
  // The fixture's default shadow report holds two rows.
  EXPECT_EQ(controller->snapshot()->shadowRows.size(), 2u);
  EXPECT_FALSE(controller->loadError().has_value());
  // The first load announces nothing when it succeeds.
  EXPECT_FALSE(controller->statusMessage().has_value());
}

TEST_F(ControllerTest, ReloadPassesThroughReadingToRefreshedWithClockTime) {
  auto controller = startedController();
  QStringList seen;
  // stateChanged is emitted inside _reload itself, so the first recorded status is the reading
  // message.
  QObject::connect(controller.get(), &DashboardController::stateChanged, [&] {
    seen << controller->statusMessage().value_or(QString());
  });
  // true is the manual reload and false the quiet automatic one, as the two different statuses
  // below show.
  controller->_reload(true);
  EXPECT_EQ(controller->statusMessage(), QStringLiteral("正在重新读取本地报告..."));
  EXPECT_TRUE(controller->loading());
  // The previous data stays while the reload runs.
  EXPECT_EQ(controller->snapshot()->shadowRows.size(), 2u);
  ASSERT_TRUE(waitFor([&] { return !controller->loading(); }));
  // The time in the status comes from the fake clock, not the wall clock.
  EXPECT_EQ(controller->statusMessage(), QStringLiteral("报告已刷新：10:15:07"));
  ASSERT_FALSE(seen.isEmpty());
  EXPECT_EQ(seen.first(), QStringLiteral("正在重新读取本地报告..."));

  controller->_reload(false);
  EXPECT_EQ(controller->statusMessage(), QStringLiteral("自动刷新中..."));
  ASSERT_TRUE(waitFor([&] { return !controller->loading(); }));
}

TEST_F(ControllerTest, FailedLoadShowsErrorAndEmptySnapshotUntilRetrySucceeds) {
  // With the report gone the load fails and the placeholder snapshot stays.
  project_.remove("/reports/latest/market_scan_shadow.json");
  auto controller = startedController();
  ASSERT_TRUE(controller->loadError().has_value());
  EXPECT_TRUE(controller->loadError()->contains(QStringLiteral("未找到报告文件")));
  EXPECT_TRUE(controller->statusMessage()->startsWith(QStringLiteral("报告读取失败：")));
  EXPECT_EQ(controller->snapshot()->reportDate, "-");

  // Restoring the report and reloading clears the error and replaces the placeholder.
  project_.writeShadowReport();
  controller->_reload(true);
  ASSERT_TRUE(waitFor([&] { return !controller->loading(); }));
  EXPECT_FALSE(controller->loadError().has_value());
  EXPECT_EQ(controller->snapshot()->reportDate, "2026-06-29");
  EXPECT_EQ(controller->statusMessage(), QStringLiteral("报告已刷新：10:15:07"));
}

// A history line still being appended: the shown snapshot stays while the load is retried,
// and only a line that stays broken past the grace time shows as a failure.
TEST_F(ControllerTest, AnUnfinishedLastLineIsRetriedBeforeItFails) {
  const QString history = QStringLiteral("/data-cache/market-scan-shadow/recommendations.jsonl");
  const QByteArray line =
      R"({"trade_date": "2026-06-26", "rank": 1, "created_at": "2026-06-26T15:00:00", "code": "600519", "outcomes": {"1d": {"return_pct": 2.5}}})";
  project_.write(history, line + "\n");
  auto controller = startedController();
  ASSERT_FALSE(controller->loadError().has_value());
  // Baseline for the check at the end of the retry, which expects exactly one more sample.
  const int samples = controller->snapshot()->effectiveness.sampleCount;
  QSignalSpy loads(controller.get(), &DashboardController::loadFinished);

  // Same record with an earlier trade date, so it counts as a separate sample.
  const QByteArray next = QByteArray(line).replace("2026-06-26", "2026-06-25");
  // Only the first 30 bytes and no newline: the file now ends in a half-written line.
  project_.write(history, line + "\n" + next.left(30));
  QSignalSpy states(controller.get(), &DashboardController::stateChanged);
  controller->_reload(false);
  // Finished by the writer once the controller has started a retry.
  ASSERT_TRUE(waitFor([&] { return states.count() >= 2; }));
  EXPECT_TRUE(controller->loading());
  EXPECT_EQ(loads.count(), 0);
  {
    // Appended, as a writer does: a reader never sees the file shorter.
    QFile out(project_.path(history));
    ASSERT_TRUE(out.open(QIODevice::Append));
    out.write(next.mid(30) + "\n");
  }
  // Once the line is completed the retry succeeds, and a single loadFinished marks the whole
  // retried load.
  ASSERT_TRUE(waitFor([&] { return !controller->loading(); }, 10000));
  EXPECT_FALSE(controller->loadError().has_value());
  EXPECT_EQ(loads.count(), 1);
  EXPECT_EQ(controller->snapshot()->effectiveness.sampleCount, samples + 1);

  // Never finished: the failure shows after the grace time, the snapshot stayed till then.
  project_.write(history, line + "\n" + next + "\n{\"trade_date\": ");  // (no load runs now)
  controller->_reload(false);
  QElapsedTimer waited;
  waited.start();
  ASSERT_TRUE(waitFor([&] { return !controller->loading(); }, 10000));
  // The failure surfaced no sooner than 1.9 seconds after the reload, so the grace time was waited
  // out first.
  EXPECT_GE(waited.elapsed(), 1900);
  ASSERT_TRUE(controller->loadError().has_value());
  EXPECT_TRUE(controller->loadError()->contains(QStringLiteral("line 3"))) << controller->loadError()->toStdString();
  // A failed load still emits loadFinished, taking the count from 1 to 2.
  EXPECT_EQ(loads.count(), 2);
}

TEST_F(ControllerTest, AddHoldingCancelWritesNothingAndDoesNotReload) {
  auto controller = startedController();
  QSignalSpy loads(controller.get(), &DashboardController::loadFinished);
  controller->_addHolding();
  auto* editor = dialogOf<screens::HoldingEditorDialog>();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->title(), QStringLiteral("新增持仓"));
  // Cancel must leave no trace: no queued change, no load, no file and no status.
  editor->cancelButton()->click();
  // The editor's answer is handled when it closes: nothing was queued, nothing is loading.
  drainQueuedCalls();
  EXPECT_FALSE(controller->changePending());
  EXPECT_FALSE(controller->loading());
  EXPECT_EQ(loads.count(), 0);
  EXPECT_FALSE(project_.exists("/data-cache/manual-trading/manual_positions.json"));
  EXPECT_FALSE(controller->statusMessage().has_value());
}

TEST_F(ControllerTest, AddThenEditHoldingWritesAndReloads) {
  auto controller = startedController();
  controller->_addHolding();
  auto* editor = dialogOf<screens::HoldingEditorDialog>();
  ASSERT_NE(editor, nullptr);
  // Surrounding spaces and the thousands separator are accepted: " 600519 " is stored as 600519
  // and "1,480.5" as 1480.5.
  editor->codeField()->setText(QStringLiteral(" 600519 "));
  editor->nameField()->setText(QStringLiteral("贵州茅台"));
  editor->buyPriceField()->setText(QStringLiteral("1,480.5"));
  editor->sharesField()->setText(QStringLiteral("100"));
  editor->saveButton()->click();
  waitIdle(*controller);
  ASSERT_EQ(controller->snapshot()->positions.size(), 1u);
  const store::HoldingRow saved = controller->snapshot()->positions.front();
  EXPECT_EQ(saved.code, "600519");
  EXPECT_DOUBLE_EQ(saved.buyPrice, 1480.5);
  // With no buy date entered, the fake clock's date is stored.
  EXPECT_EQ(saved.buyDate, "2026-06-29");
  EXPECT_EQ(controller->statusMessage(), QStringLiteral("报告已刷新：10:15:07"));

  controller->_editHolding(saved);
  auto* edit = dialogOf<screens::HoldingEditorDialog>();
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->title(), QStringLiteral("编辑持仓"));
  // The edit dialog shows the stored price with three decimals, 1480.5 becoming "1480.500".
  EXPECT_EQ(edit->buyPriceField()->text(), QStringLiteral("1480.500"));
  edit->hardStopField()->setText(QStringLiteral("1400"));
  edit->saveButton()->click();
  waitIdle(*controller);
  ASSERT_EQ(controller->snapshot()->positions.size(), 1u);
  EXPECT_DOUBLE_EQ(controller->snapshot()->positions.front().hardStop, 1400.0);
}

TEST_F(ControllerTest, ARefusedSaveKeepsTheEditorOpenWithItsFieldsAndSaysWhy) {
  QTemporaryDir elsewhere;
  ASSERT_TRUE(elsewhere.isValid());
  // A real positions file outside the project, which the project path is then made to link to.
  const QString outside = elsewhere.filePath(QStringLiteral("manual_positions.json"));
  {
    QFile file(outside);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"positions": []})");
  }
  ASSERT_TRUE(QDir().mkpath(project_.path("/data-cache/manual-trading")));
  const QString link = project_.path("/data-cache/manual-trading/manual_positions.json");
  ASSERT_TRUE(QFile::link(outside, link));
  auto controller = startedController();
  controller->_addHolding();
  auto* editor = dialogOf<screens::HoldingEditorDialog>();
  ASSERT_NE(editor, nullptr);
  // Guarded because the dialog may be deleted once it closes.
  QPointer<screens::HoldingEditorDialog> guard(editor);
  editor->codeField()->setText(QStringLiteral("600519"));
  editor->nameField()->setText(QStringLiteral("贵州茅台"));
  editor->buyPriceField()->setText(QStringLiteral("1480.5"));
  editor->saveButton()->click();
  // A refused save leaves the dialog visible, with a message and a detail line and the typed
  // fields unchanged.
  ASSERT_TRUE(waitFor([&] { return guard && !guard->validationMessage().isEmpty(); }));
  EXPECT_TRUE(guard->isVisible());
  EXPECT_TRUE(guard->validationMessage().startsWith(
      QStringLiteral("保存失败：目标文件是指向项目目录以外的链接（")))
      << guard->validationMessage().toStdString();
  // The detail keeps the system's own text, which names the symbolic link.
  EXPECT_TRUE(guard->validationDetail().contains(QStringLiteral("symbolic link")))
      << guard->validationDetail().toStdString();
  EXPECT_EQ(guard->codeField()->text(), QStringLiteral("600519"));
  EXPECT_EQ(guard->buyPriceField()->text(), QStringLiteral("1480.5"));

  // Once the link is gone the same dialog saves and closes.
  ASSERT_TRUE(QFile::remove(link));
  // The same dialog instance is saved again after the link is removed, with no need to reopen it.
  guard->saveButton()->click();
  // Closing may either delete the dialog or only hide it; both count.
  ASSERT_TRUE(waitFor([&] { return guard.isNull() || !guard->isVisible(); }));
  waitIdle(*controller);
  ASSERT_EQ(controller->snapshot()->positions.size(), 1u);
  EXPECT_EQ(controller->snapshot()->positions.front().code, "600519");
}

TEST_F(ControllerTest, DeleteHoldingAsksFirstAndOnlyConfirmDeletes) {
  project_.writePositions(R"([{"code": "600519", "name": "贵州茅台", "buy_price": 1480.0},
                               {"code": "000858", "name": "五粮液", "buy_price": 130.0}])");
  auto controller = startedController();
  ASSERT_EQ(controller->snapshot()->positions.size(), 2u);
  const store::HoldingRow first = controller->snapshot()->positions.front();

  QSignalSpy loads(controller.get(), &DashboardController::loadFinished);
  controller->_deleteHolding(first);
  auto* confirm = dialogOf<screens::ConfirmDialog>();
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(confirm->windowTitle(), QStringLiteral("删除持仓"));
  EXPECT_EQ(confirm->message(), QStringLiteral("确认删除 贵州茅台 600519 的本地持仓记录吗？"));
  confirm->cancelButton()->click();
  drainQueuedCalls();
  EXPECT_FALSE(controller->changePending());
  EXPECT_FALSE(controller->loading());
  EXPECT_EQ(loads.count(), 0);
  // After a cancel the file on disk still holds both positions.
  EXPECT_EQ(readJson("/data-cache/manual-trading/manual_positions.json")["positions"].size(), 2u);

  // Dismissing without a button counts as no, too.
  controller->_deleteHolding(first);
  auto* dismissed = dialogOf<screens::ConfirmDialog>();
  ASSERT_NE(dismissed, nullptr);
  // reject() stands for closing the dialog without pressing either button.
  dismissed->reject();
  drainQueuedCalls();
  EXPECT_FALSE(controller->changePending());
  EXPECT_FALSE(controller->loading());
  EXPECT_EQ(loads.count(), 0);

  // Collected only for the confirmed delete, to show that the write is followed by a reload
  // through the manual reading status.
  QStringList statuses;
  QObject::connect(controller.get(), &DashboardController::stateChanged,
                   [&] { statuses << controller->statusMessage().value_or(QString()); });
  controller->_deleteHolding(first);
  auto* yes = dialogOf<screens::ConfirmDialog>();
  ASSERT_NE(yes, nullptr);
  yes->confirmButton()->click();
  waitIdle(*controller);
  ASSERT_EQ(controller->snapshot()->positions.size(), 1u);
  EXPECT_EQ(controller->snapshot()->positions.front().code, "000858");
  EXPECT_TRUE(statuses.contains(QStringLiteral("正在重新读取本地报告...")));
  EXPECT_EQ(controller->statusMessage(), QStringLiteral("报告已刷新：10:15:07"));
}

TEST_F(ControllerTest, WatchlistAddAndDeleteGoThroughEditorAndConfirm) {
  auto controller = startedController();
  controller->_addWatchlistItem();
  auto* editor = dialogOf<screens::WatchlistEditorDialog>();
  ASSERT_NE(editor, nullptr);
  editor->codeField()->setText(QStringLiteral("000858"));
  editor->nameField()->setText(QStringLiteral("五粮液"));
  editor->saveButton()->click();
  waitIdle(*controller);
  // The fixture's active account starts with one watchlist entry, so the saved one makes two.
  ASSERT_EQ(controller->snapshot()->activeAccount().watchlist.size(), 2u);

  const store::WatchlistItem added = controller->snapshot()->activeAccount().watchlist.back();
  controller->_deleteWatchlistItem(added);
  auto* confirm = dialogOf<screens::ConfirmDialog>();
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(confirm->windowTitle(), QStringLiteral("删除自选股"));
  EXPECT_EQ(confirm->message(), QStringLiteral("确认从当前账号自选股删除 五粮液 000858 吗？"));
  confirm->confirmButton()->click();
  waitIdle(*controller);
  EXPECT_EQ(controller->snapshot()->activeAccount().watchlist.size(), 1u);
}

TEST_F(ControllerTest, AddedAccountBecomesActiveEditedAccountDoesNot) {
  auto controller = startedController();
  controller->_addAccount();
  auto* editor = dialogOf<screens::AccountEditorDialog>();
  ASSERT_NE(editor, nullptr);
  editor->nameField()->setText(QStringLiteral("短线账户"));
  editor->saveButton()->click();
  waitIdle(*controller);
  const store::AppSettings& settings = controller->snapshot()->settings;
  ASSERT_EQ(settings.accounts.size(), 3u);
  EXPECT_EQ(settings.activeAccount().name, "短线账户");
  // rfind with position 0 is a prefix test: the new id must begin with "account_".
  EXPECT_EQ(settings.activeAccountId.rfind("account_", 0), 0u);

  // The fixture holds two accounts, and index 1 is the one with id "sim".
  const store::AppAccount other = settings.accounts[1];  // 模拟盘
  controller->_editAccount(other);
  auto* rename = dialogOf<screens::AccountEditorDialog>();
  ASSERT_NE(rename, nullptr);
  rename->nameField()->setText(QStringLiteral("模拟盘二"));
  rename->saveButton()->click();
  waitIdle(*controller);
  EXPECT_EQ(controller->snapshot()->settings.accounts[1].name, "模拟盘二");
  // Renaming another account leaves the newly added account active.
  EXPECT_EQ(controller->snapshot()->activeAccount().name, "短线账户");

  controller->_setActiveAccount(QStringLiteral("sim"));
  waitIdle(*controller);
  EXPECT_EQ(controller->snapshot()->settings.activeAccountId, "sim");
}

TEST_F(ControllerTest, ASettingsSaveAndAnAccountChangeBothLand) {
  auto controller = startedController();
  const screens::PageActions actions = controller->pageActions();
  store::AppConfig config;
  config.tonghuashunAppName = "新客户端";
  std::optional<QString> saved;
  // saveConfig and the account switch are queued back to back; finding both fields in the file
  // shows that neither write lost the other's change.
  actions.saveConfig(config, [&](const QString& error) { saved = error; });
  controller->_setActiveAccount(QStringLiteral("sim"));
  waitIdle(*controller);
  ASSERT_TRUE(saved.has_value());
  // A null error string in the completion means the save succeeded.
  EXPECT_TRUE(saved->isNull());
  const store::Json file = readJson("/data-cache/app/user_accounts.json");
  EXPECT_EQ(file["config"]["tonghuashun_app_name"], "新客户端");
  EXPECT_EQ(file["active_account_id"], "sim");
}

TEST_F(ControllerTest, DeleteAccountAsksFirstAndNeverTakesTheActiveOne) {
  auto controller = startedController();
  ASSERT_EQ(controller->snapshot()->settings.accounts.size(), 2u);
  const store::AppAccount active = controller->snapshot()->activeAccount();
  const store::AppAccount other = controller->snapshot()->settings.accounts[1];  // 模拟盘

  // The active account: no dialog, nothing written.
  controller->_deleteAccount(active);
  drainQueuedCalls();
  EXPECT_TRUE(lastDialog_.isNull());
  EXPECT_FALSE(controller->changePending());

  controller->_deleteAccount(other);
  auto* confirm = dialogOf<screens::ConfirmDialog>();
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(confirm->windowTitle(), QStringLiteral("删除账号"));
  EXPECT_EQ(confirm->message(), QStringLiteral("确认删除账号 模拟盘 及其自选股吗？"));
  confirm->cancelButton()->click();
  drainQueuedCalls();
  EXPECT_FALSE(controller->changePending());
  EXPECT_EQ(readJson("/data-cache/app/user_accounts.json")["accounts"].size(), 2u);

  controller->_deleteAccount(other);
  auto* yes = dialogOf<screens::ConfirmDialog>();
  ASSERT_NE(yes, nullptr);
  yes->confirmButton()->click();
  waitIdle(*controller);
  const store::AppSettings& settings = controller->snapshot()->settings;
  ASSERT_EQ(settings.accounts.size(), 1u);
  EXPECT_EQ(settings.accounts.front().id, "main");
  EXPECT_EQ(controller->statusMessage(), QStringLiteral("报告已刷新：10:15:07"));
}

TEST_F(ControllerTest, FailedWriteReportsAndDoesNotReload) {
  // Broken JSON makes both the first load and the later delete fail.
  project_.write("/data-cache/manual-trading/manual_positions.json", "{ not json");
  auto controller = makeController();
  // The broken positions file fails the load too; the write must fail before touching it.
  controller->start();
  ASSERT_TRUE(waitFor([&] { return !controller->loading(); }));
  QSignalSpy loads(controller.get(), &DashboardController::loadFinished);
  store::HoldingRow row;
  row.code = "600519";
  row.name = "贵州茅台";
  row.buyPrice = 1;
  controller->_deleteHolding(row);
  auto* confirm = dialogOf<screens::ConfirmDialog>();
  ASSERT_NE(confirm, nullptr);
  confirm->confirmButton()->click();
  // Wait for the write queue to drain, then let queued calls run so that any reload would already
  // have started.
  ASSERT_TRUE(waitFor([&] { return !controller->changePending(); }));
  // The failed change ended without starting a load.
  drainQueuedCalls();
  EXPECT_FALSE(controller->loading());
  EXPECT_EQ(loads.count(), 0);
  EXPECT_TRUE(controller->statusMessage()->startsWith(QStringLiteral("保存失败：")));
  // The broken file is left byte for byte as it was.
  EXPECT_EQ(project_.read("/data-cache/manual-trading/manual_positions.json"), QByteArray("{ not json"));
}

TEST_F(ControllerTest, AutoRefreshModeSwitchesTimerAndStatus) {
  auto controller = startedController();
  // report30 runs a 30000 ms timer and report60 a 60000 ms one, smart also ticks every 30000 ms,
  // and off deletes the timer, leaving refreshTimer() null.
  controller->_setAutoRefreshMode(AutoRefreshMode::report30);
  ASSERT_NE(controller->refreshTimer(), nullptr);
  EXPECT_EQ(controller->refreshTimer()->interval(), 30000);
  EXPECT_TRUE(controller->refreshTimer()->isActive());
  EXPECT_EQ(controller->statusMessage(), QStringLiteral("自动刷新已开启：30秒读报告"));

  controller->_setAutoRefreshMode(AutoRefreshMode::report60);
  ASSERT_NE(controller->refreshTimer(), nullptr);
  EXPECT_EQ(controller->refreshTimer()->interval(), 60000);
  EXPECT_EQ(controller->statusMessage(), QStringLiteral("自动刷新已开启：60秒读报告"));

  controller->_setAutoRefreshMode(AutoRefreshMode::smart);
  EXPECT_EQ(controller->refreshTimer()->interval(), 30000);

  controller->_setAutoRefreshMode(AutoRefreshMode::off);
  EXPECT_EQ(controller->refreshTimer(), nullptr);
  EXPECT_EQ(controller->statusMessage(), QStringLiteral("自动刷新已关闭"));
}

TEST_F(ControllerTest, TimerTickRereadsQuietly) {
  auto controller = startedController();
  // A tick does a quiet re-read with the automatic status and no system refresh.
  controller->_handleAutoRefreshTick(AutoRefreshMode::report30);
  EXPECT_EQ(controller->statusMessage(), QStringLiteral("自动刷新中..."));
  EXPECT_TRUE(controller->loading());
  ASSERT_TRUE(waitFor([&] { return !controller->loading(); }));
}

TEST_F(ControllerTest, ATickWhileALoadRunsStartsNoSecondLoad) {
  auto controller = startedController();
  QSignalSpy loads(controller.get(), &DashboardController::loadFinished);
  controller->_reload(true);
  ASSERT_TRUE(controller->loading());
  // The tick is ignored while a load runs, so the manual status stays and only one loadFinished
  // follows.
  controller->_handleAutoRefreshTick(AutoRefreshMode::report30);
  // The running load keeps its own status; no second load was started.
  EXPECT_EQ(controller->statusMessage(), QStringLiteral("正在重新读取本地报告..."));
  ASSERT_TRUE(waitFor([&] { return !controller->loading(); }));
  EXPECT_EQ(loads.count(), 1);
}

TEST_F(ControllerTest, SmartTicksRunEachSlotOncePerDay) {
  // The script lasts about 0.3 seconds, long enough for the second tick to land while it runs.
  project_.writeRefreshScript("time.sleep(0.3)\nprint('ok')");
  auto controller = startedController();
  int refreshes = 0;
  QObject::connect(controller.get(), &DashboardController::systemRefreshFinished, [&] { ++refreshes; });

  // Monday 09:34:20: the 09:35 slot is due.
  clock_.set(localTime(2026, 6, 29, 9, 34, 20));
  controller->_handleAutoRefreshTick(AutoRefreshMode::smart);
  EXPECT_TRUE(controller->systemRefreshRunning());
  ASSERT_TRUE(controller->lastSmartSlot().has_value());
  EXPECT_EQ(*controller->lastSmartSlot(), QStringLiteral("2026-06-29 09:35 开盘确认"));

  // 09:34:50 while the run is active: nothing at all.
  clock_.set(localTime(2026, 6, 29, 9, 34, 50));
  controller->_handleAutoRefreshTick(AutoRefreshMode::smart);
  // While the run is active a tick changes nothing: it starts no re-read and leaves the starting
  // status.
  EXPECT_EQ(controller->statusMessage(), QStringLiteral("系统刷新启动中..."));
  EXPECT_FALSE(controller->loading());
  // Each finished run is followed by a re-read, so both the refresh count and the loading state
  // are awaited.
  ASSERT_TRUE(waitFor([&] { return refreshes == 1 && !controller->loading(); }));

  // 09:35:20, same slot: only a re-read.
  clock_.set(localTime(2026, 6, 29, 9, 35, 20));
  // The slot already ran today, so the tick only re-reads.
  controller->_handleAutoRefreshTick(AutoRefreshMode::smart);
  EXPECT_FALSE(controller->systemRefreshRunning());
  EXPECT_EQ(controller->statusMessage(), QStringLiteral("自动刷新中..."));
  ASSERT_TRUE(waitFor([&] { return !controller->loading(); }));

  // The next day the slot fires again.
  clock_.set(localTime(2026, 6, 30, 9, 36, 0));
  controller->_handleAutoRefreshTick(AutoRefreshMode::smart);
  EXPECT_TRUE(controller->systemRefreshRunning());
  EXPECT_EQ(*controller->lastSmartSlot(), QStringLiteral("2026-06-30 09:35 开盘确认"));
  ASSERT_TRUE(waitFor([&] { return refreshes == 2 && !controller->loading(); }));

  // Saturday 10:30 and weekday times outside trading hours only re-read.
  for (const auto time : {localTime(2026, 7, 4, 10, 30), localTime(2026, 6, 29, 11, 31),
                          localTime(2026, 6, 29, 12, 0), localTime(2026, 6, 29, 15, 5)}) {
    clock_.set(time);
    controller->_handleAutoRefreshTick(AutoRefreshMode::smart);
    EXPECT_FALSE(controller->systemRefreshRunning());
    ASSERT_TRUE(waitFor([&] { return !controller->loading(); }));
  }
  EXPECT_EQ(refreshes, 2);
}

TEST_F(ControllerTest, ManualRunBlocksTheSlotThatFallsDueMeanwhile) {
  project_.writeRefreshScript("time.sleep(0.6)");
  auto controller = startedController();
  // The manual run starts at 09:33 and is still running at 09:35, when the slot falls due.
  clock_.set(localTime(2026, 6, 29, 9, 33, 0));
  controller->_runSystemRefresh();
  ASSERT_TRUE(controller->systemRefreshRunning());
  clock_.set(localTime(2026, 6, 29, 9, 35, 0));
  controller->_handleAutoRefreshTick(AutoRefreshMode::smart);
  // A slot that falls due during a manual run is not recorded.
  EXPECT_FALSE(controller->lastSmartSlot().has_value());
  // A second manual start while running is ignored.
  controller->_runSystemRefresh();
  ASSERT_TRUE(waitFor([&] { return !controller->systemRefreshRunning(); }));
  // After the manual run ends, a later tick does not start the skipped 09:35 slot late.
  clock_.set(localTime(2026, 6, 29, 9, 38, 0));
  controller->_handleAutoRefreshTick(AutoRefreshMode::smart);
  EXPECT_FALSE(controller->systemRefreshRunning());
  EXPECT_FALSE(controller->lastSmartSlot().has_value());
}

// name becomes the test name suffix, script is the pipeline body, and expected is the final
// status.
struct RefreshCase {
  const char* name;
  QByteArray script;
  QString expected;
};

class SystemRefreshTest : public ControllerTest, public ::testing::WithParamInterface<RefreshCase> {};

TEST_P(SystemRefreshTest, OutcomeGoesToStatusAndReportsAreReread) {
  project_.writeRefreshScript(GetParam().script);
  auto controller = startedController();
  QSignalSpy loads(controller.get(), &DashboardController::loadFinished);
  controller->_runSystemRefresh();
  EXPECT_TRUE(controller->systemRefreshRunning());
  // The starting status is set synchronously when the run begins.
  EXPECT_EQ(controller->statusMessage(), QStringLiteral("系统刷新启动中..."));
  ASSERT_TRUE(waitFor([&] { return !controller->systemRefreshRunning(); }));
  EXPECT_EQ(controller->statusMessage(), GetParam().expected);
  // The re-read after the run leaves the outcome in the status line.
  ASSERT_TRUE(waitFor([&] { return loads.count() == 1 && !controller->loading(); }));
  EXPECT_EQ(controller->statusMessage(), GetParam().expected);
}

// Exit 0 reports completion at the clock time. A nonzero exit reports the last non-blank stdout
// line, so in the second case the blank lines after "done" are skipped. With no stdout the stderr
// text is used, with no output at all a fixed no-output text, and UTF-8 output passes through
// unchanged.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, SystemRefreshTest,
    ::testing::Values(
        RefreshCase{"ExitZero", "print('working')\nsys.exit(0)", QStringLiteral("系统刷新完成：10:15:07")},
        RefreshCase{"ExitTwoAfterDone", "print('step 1')\nprint('done')\nprint('')\nprint('  ')\nsys.exit(2)",
                    QStringLiteral("系统刷新失败：done")},
        RefreshCase{"StderrOnly", "sys.stderr.write('boom\\n')\nsys.exit(3)", QStringLiteral("系统刷新失败：boom")},
        RefreshCase{"NothingPrinted", "sys.exit(1)", QStringLiteral("系统刷新失败：无输出")},
        RefreshCase{"Chinese", "print('影子评分失败', flush=True)\nsys.exit(2)",
                    QStringLiteral("系统刷新失败：影子评分失败")}),
    [](const ::testing::TestParamInfo<RefreshCase>& info) { return info.param.name; });

TEST_F(ControllerTest, RefreshRunsInTheShownProjectFolder) {
  project_.writeRefreshScript("open('cwd.txt', 'w').write(os.getcwd())");
  auto controller = startedController();
  controller->_runSystemRefresh();
  ASSERT_TRUE(waitFor([&] { return !controller->systemRefreshRunning(); }));
  // Both sides are canonicalised so that symlinked temporary folders compare equal.
  EXPECT_EQ(QDir(QString::fromUtf8(project_.read("/cwd.txt"))).canonicalPath(),
            QDir(project_.root()).canonicalPath());
}

TEST_F(ControllerTest, MissingExecutableCannotStartAndDoesNotReread) {
  DashboardController::Options options;
  options.refreshProgram = QStringLiteral("/nonexistent/zorvane-python3");
  auto controller = startedController(std::move(options));
  QSignalSpy loads(controller.get(), &DashboardController::loadFinished);
  controller->_runSystemRefresh();
  ASSERT_TRUE(waitFor([&] { return !controller->systemRefreshRunning(); }));
  ASSERT_TRUE(controller->statusMessage().has_value());
  EXPECT_TRUE(controller->statusMessage()->startsWith(QStringLiteral("系统刷新无法启动：")));
  // The status must carry a reason after the prefix, not just the prefix.
  EXPECT_GT(controller->statusMessage()->size(), QStringLiteral("系统刷新无法启动：").size());
  // A run that never started is followed by no re-read.
  drainQueuedCalls();
  EXPECT_EQ(loads.count(), 0);
  EXPECT_FALSE(controller->loading());
}

TEST_F(ControllerTest, TimeLimitTerminatesAndReportsFailure) {
  project_.writeRefreshScript("print('still working', flush=True)\ntime.sleep(30)");
  DashboardController::Options options;
  // 3 seconds against a 30-second sleep: the time limit ends the run, and the status reports its
  // last printed line.
  options.refreshTimeLimit = std::chrono::milliseconds(3000);
  auto controller = startedController(std::move(options));
  controller->_runSystemRefresh();
  ASSERT_TRUE(waitFor([&] { return !controller->systemRefreshRunning(); }, 20000));
  EXPECT_EQ(controller->statusMessage(), QStringLiteral("系统刷新失败：still working"));
}

// Whether `pid` names a live process (a zombie waiting to be reaped is not).
bool _processAlive(int pid) {
  // Linux /proc only; a missing entry reads as not alive.
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return false;
  const QByteArray line = stat.readAll();
  // The state letter sits two characters after the last ')'. The last one is used because the
  // command name between the parentheses may itself contain ')'.
  const qsizetype close = line.lastIndexOf(')');
  return close >= 0 && close + 2 < line.size() && line[close + 2] != 'Z';
}

TEST_F(ControllerTest, StoppingThePipelineStopsWhatItStarted) {
  // The pipeline starts a helper of its own and keeps running until it is stopped.
  project_.writeRefreshScript(
      "import subprocess\n"
      "subprocess.Popen([sys.executable, '-c', \"import os, time\\n"
      "open('helper.txt', 'w').write(str(os.getpid()))\\ntime.sleep(120)\"])\n"
      "while not os.path.exists('helper.txt') or not open('helper.txt').read():\n"
      "    time.sleep(0.05)\n"
      "print('waiting', flush=True)\n"
      "time.sleep(120)");
  DashboardController::Options options;
  // A one-hour limit ensures that only _stopForQuit can end the run.
  options.refreshTimeLimit = std::chrono::hours(1);
  auto controller = startedController(std::move(options));
  controller->_runSystemRefresh();
  ASSERT_TRUE(waitFor([&] { return !project_.read("/helper.txt").isEmpty(); }, 30000));
  const int helper = project_.read("/helper.txt").toInt();
  ASSERT_GT(helper, 0);
  ASSERT_TRUE(_processAlive(helper));

  controller->_stopForQuit();
  // The helper started by the pipeline must go too, not just the pipeline process.
  EXPECT_TRUE(waitFor([&] { return !_processAlive(helper); }, 30000));
  ::kill(helper, SIGKILL);
}

TEST_F(ControllerTest, TheRefreshProgramIsNotLookedUpInRelativePathEntries) {
  // A "python3" in the current folder, which PATH names as ".": it must not run.
  QTemporaryDir bin;
  ASSERT_TRUE(bin.isValid());
  const QString planted = bin.filePath(QStringLiteral("zorvane-planted-python3"));
  {
    QFile file(planted);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\ntouch planted-ran\n");
  }
  // Owner-executable only, so a lookup through "." would be able to run it.
  QFile::setPermissions(planted, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const QString previousFolder = QDir::currentPath();
  const QByteArray previousPath = qgetenv("PATH");
  ASSERT_TRUE(QDir::setCurrent(bin.path()));
  // PATH now begins with ".", which is the planted program's folder.
  qputenv("PATH", ".:" + previousPath);

  DashboardController::Options options;
  options.refreshProgram = QStringLiteral("zorvane-planted-python3");
  auto controller = startedController(std::move(options));
  controller->_runSystemRefresh();
  // The result is kept so that PATH and the current folder are restored before any fatal assertion
  // can leave the test.
  const bool ended = waitFor([&] { return !controller->systemRefreshRunning(); });
  qputenv("PATH", previousPath);
  ASSERT_TRUE(QDir::setCurrent(previousFolder));
  ASSERT_TRUE(ended);
  EXPECT_EQ(controller->statusMessage(),
            QStringLiteral("系统刷新无法启动：找不到程序 zorvane-planted-python3"));
  // Neither folder the script could have run in may hold its marker file.
  EXPECT_FALSE(QFile::exists(project_.root() + QStringLiteral("/planted-ran")));
  EXPECT_FALSE(QFile::exists(bin.filePath(QStringLiteral("planted-ran"))));
}

TEST_F(ControllerTest, AProgramThatCannotStartIsNamedInChinese) {
  // A bare name not found on PATH and a missing absolute path both yield the same wording with the
  // program as given.
  const std::pair<QString, QString> cases[] = {
      {QStringLiteral("zorvane-no-such-python3"), QStringLiteral("系统刷新无法启动：找不到程序 zorvane-no-such-python3")},
      {QStringLiteral("/nonexistent/zorvane-python3"), QStringLiteral("系统刷新无法启动：找不到程序 /nonexistent/zorvane-python3")},
  };
  for (const auto& [program, expected] : cases) {
    DashboardController::Options options;
    options.refreshProgram = program;
    auto controller = startedController(std::move(options));
    controller->_runSystemRefresh();
    ASSERT_TRUE(waitFor([&] { return !controller->systemRefreshRunning(); }));
    EXPECT_EQ(controller->statusMessage(), expected);
    // The system's own words stay available for the status line's tooltip.
    EXPECT_FALSE(controller->statusDetail().isEmpty());
  }
}

TEST_F(ControllerTest, QuitStopsARunningPipelineAsTheTimeLimitDoes) {
  struct Case {
    const char* name;
    QByteArray onTerm;  // what the pipeline does on SIGTERM
    bool sigtermSeen;
  };
  // In the first case the handler exits with 143. In the second it only records the signal and
  // keeps running, so it must be killed once the grace time runs out.
  const Case cases[] = {
      {"stops on SIGTERM", "open('terminated.txt', 'w').write('1')\n    sys.exit(143)", true},
      {"ignores SIGTERM, killed after the grace time", "open('terminated.txt', 'w').write('1')", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Markers are removed between cases because both cases share one project folder.
    QFile::remove(project_.root() + QStringLiteral("/terminated.txt"));
    QFile::remove(project_.root() + QStringLiteral("/pid.txt"));
    project_.writeRefreshScript(
        "import signal\n"
        "def stop(*_):\n    " + c.onTerm + "\n"
        "signal.signal(signal.SIGTERM, stop)\n"
        "open('pid.txt', 'w').write(str(os.getpid()))\n"
        "while True:\n    print('working', flush=True)\n    time.sleep(0.1)");
    DashboardController::Options options;
    // Long enough for a busy machine to run the pipeline's SIGTERM handler before the kill; a
    // pipeline that stops on SIGTERM ends the wait at once.
    options.refreshKillGrace = std::chrono::seconds(5);
    auto controller = startedController(std::move(options));
    controller->_runSystemRefresh();
    ASSERT_TRUE(waitFor([&] { return !project_.read("/pid.txt").isEmpty(); }, 20000));
    const int pid = project_.read("/pid.txt").toInt();

    controller->_stopForQuit();
    // _stopForQuit returns only after the run has ended, so the state and status are already
    // final.
    EXPECT_FALSE(controller->systemRefreshRunning());
    EXPECT_EQ(controller->statusMessage(), QStringLiteral("程序退出，已停止系统刷新"));
    EXPECT_EQ(QFile::exists(project_.root() + QStringLiteral("/terminated.txt")), c.sigtermSeen);
    // The child is gone by the time the controller lets the program end.
    EXPECT_NE(::kill(pid, 0), 0);
    ::kill(pid, SIGKILL);
  }
}

TEST_F(ControllerTest, OpenReportsFolderUsesTheDesktopOpener) {
  QList<integrations::LaunchCommand> started;
  QString answer;
  DashboardController::Options options;
  // The injected launcher replaces the real launch; an empty answer counts as success and any
  // other text as the failure reason.
  options.launcher = [&](const integrations::LaunchCommand& command) {
    started << command;
    return answer;
  };
  auto controller = startedController(std::move(options));
  controller->_openReportsFolder(*controller->snapshot());
  ASSERT_EQ(started.size(), 1);
  // The opener program depends on the platform, and its single argument is the project's
  // reports/latest folder.
  EXPECT_EQ(started[0].program, integrations::kOnMacOS ? QStringLiteral("open") : QStringLiteral("xdg-open"));
  EXPECT_EQ(started[0].arguments, QStringList{project_.root() + QStringLiteral("/reports/latest")});
  EXPECT_FALSE(controller->statusMessage().has_value());

  answer = QStringLiteral("No such file or directory");
  controller->_openReportsFolder(*controller->snapshot());
  EXPECT_EQ(controller->statusMessage(), QStringLiteral("打开报告目录失败：No such file or directory"));
}

class DisclaimerFlowTest : public ControllerTest {
 protected:
  // The overwritten settings drop the second account and the fixture's current acceptance.
  DisclaimerFlowTest() {
    // An acceptance of an older version counts as not accepted.
    project_.write("/data-cache/app/user_accounts.json", R"({
  "active_account_id": "main",
  "accounts": [{"id": "main", "name": "主账号", "watchlist": []}],
  "disclaimer_accepted_version": "2025-01-01-v0",
  "disclaimer_accepted_at": "2025-01-02T08:00:00.000"
})");
  }
};

TEST_F(DisclaimerFlowTest, RequiredDialogAcceptedWritesAndRereads) {
  auto controller = startedController();
  auto* dialog = dialogOf<screens::DisclaimerDialog>();
  ASSERT_NE(dialog, nullptr);
  // The dialog opened by the first load is required, and the controller reports it as open.
  EXPECT_TRUE(dialog->required());
  EXPECT_TRUE(controller->disclaimerDialogOpen());

  // Loads finishing while it is open do not open a second one.
  controller->_reload(false);
  ASSERT_TRUE(waitFor([&] { return !controller->loading(); }));
  drainQueuedCalls();  // the check after a load runs from a zero-time timer
  EXPECT_EQ(lastDialog_.data(), dialog);

  // Confirm stays disabled until the agree box is checked.
  EXPECT_FALSE(dialog->confirmButton()->isEnabled());
  dialog->agreeBox()->setChecked(true);
  dialog->confirmButton()->click();
  ASSERT_TRUE(waitFor([&] { return !controller->disclaimerDialogOpen(); }));
  waitIdle(*controller);
  const store::Json settings = readJson("/data-cache/app/user_accounts.json");
  // Accepting writes the current version and then re-reads, so the snapshot sees it accepted.
  EXPECT_EQ(settings["disclaimer_accepted_version"], "2026-06-30-v1");
  EXPECT_TRUE(controller->snapshot()->settings.disclaimerAccepted());
  // The next load finds it accepted: no new dialog.
  lastDialog_.clear();
  controller->_reload(true);
  waitIdle(*controller);
  drainQueuedCalls();
  EXPECT_TRUE(lastDialog_.isNull());
}

TEST_F(DisclaimerFlowTest, DeclinedDialogAsksAgainOnNextLoad) {
  auto controller = startedController();
  auto* dialog = dialogOf<screens::DisclaimerDialog>();
  ASSERT_NE(dialog, nullptr);
  dialog->reject();
  ASSERT_TRUE(waitFor([&] { return !controller->disclaimerDialogOpen(); }));
  // Declining leaves the old version in the file and puts a status saying that confirmation is
  // needed.
  EXPECT_EQ(controller->statusMessage(), QStringLiteral("需要确认免责协议后继续使用系统"));
  EXPECT_EQ(readJson("/data-cache/app/user_accounts.json")["disclaimer_accepted_version"], "2025-01-01-v0");

  lastDialog_.clear();
  // The next load opens the required dialog again.
  controller->_reload(true);
  auto* again = dialogOf<screens::DisclaimerDialog>();
  ASSERT_NE(again, nullptr);
  again->reject();
}

TEST_F(DisclaimerFlowTest, FailedLoadDoesNotAsk) {
  project_.remove("/reports/latest/market_scan_shadow.json");
  // No disclaimer dialog is opened after a failed load, even with an old acceptance.
  auto controller = startedController();
  drainQueuedCalls();
  EXPECT_TRUE(lastDialog_.isNull());
  EXPECT_FALSE(controller->disclaimerDialogOpen());
}

}  // namespace
}  // namespace zorvane::shell
