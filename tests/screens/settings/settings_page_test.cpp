// The settings page: saving the settings, page state across showing and leaving, and the tools
// running one at a time.

#include "screens/kit/holding_choice_field.h"
#include "screens/kit/holding_text_field.h"
#include "screens/kit/palette.h"
#include "screens/manage_fixture.h"
#include "screens/page/qt_text.h"
#include "screens/settings/product_action_tile.h"
#include "screens/settings/product_ops_panel.h"
#include "screens/settings/settings_page.h"
#include "screens/settings/windows_packaging_panel.h"
#include "store/json_file.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPromise>
#include <QPushButton>
#include <QTimer>
#include <QScrollArea>
#include <QScrollBar>

#include <atomic>
#include <filesystem>
#include <optional>
#include <utility>

namespace zorvane::screens {
namespace {

using screens::Palette;

// Accounts file holding the config, accounts and disclaimer keys, relative to the project root;
// the fixture writes it and settingsFile reads it back.
constexpr const char* kSettingsFile = "/data-cache/app/user_accounts.json";

// An update check that ends only when the test finishes it: no pool thread waits meanwhile.
class PendingCheck {
 public:
  // Each call of the returned tool starts the one shared promise and returns its future, which
  // stays unfinished until finish is called. The lambda holds its own copy of the shared_ptr, so
  // the promise outlives this object while the page keeps the tool.
  AsyncTool tool() const {
    return [promise = promise_] {
      promise->start();
      return promise->future();
    };
  }
  // Adds the single result before finish, so the page sees a finished future carrying this text.
  void finish(const QString& text) const {
    promise_->addResult(text);
    promise_->finish();
  }

 private:
  // Shared by the tool() copies and finish(), so the test and the page act on the same promise.
  std::shared_ptr<QPromise<QString>> promise_ = std::make_shared<QPromise<QString>>();
};

// Runs every call queued before this one (a finished future's completion included), so a check
// that nothing happened comes after the page had its chance.
void _drainQueuedCalls() {
  // A zero-delay singleShot is queued behind everything already posted, so once it has run every
  // earlier queued call has run too.
  bool done = false;
  QTimer::singleShot(0, [&] { done = true; });
  ASSERT_TRUE(testing::waitFor([&] { return done; }));
}

// Each test gets a project folder with a shadow report and an accounts file whose active account,
// swing, watches one stock, plus a recorder of text-only notices.
class SettingsPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.valid());
    folder_.writeShadowReport();
    folder_.write(kSettingsFile, R"({
      "updated_at": "2026-05-01T09:00:00.000",
      "active_account_id": "swing",
      "config": {"tonghuashun_app_name": "同花顺远航版", "default_shadow_limit": 20, "risk_style": "均衡"},
      "disclaimer_accepted_version": "2026-06-30-v1",
      "disclaimer_accepted_at": "2026-05-01T09:00:00.000",
      "accounts": [{"id": "main", "name": "主账号", "watchlist": []},
                   {"id": "swing", "name": "短线", "watchlist": [{"code": "600519", "name": "茅台"}]}]
    })");
    // Only the text form is recorded here; timed notices go to showNoticeFor when a test sets it.
    actions_.showNotice = [this](const QString& text) { notices_.push_back(text); };
  }

  // Reads the file fresh on each call, so checks see what is on disk now.
  store::Json settingsFile() const { return store::readJsonFile(folder_.root() + kSettingsFile); }

  testing::ProjectFolder folder_;
  screens::PageActions actions_;
  std::vector<QString> notices_;
};

// A fresh page takes every field from the first snapshot: the client name, shadow limit 20, the
// risk style, the version caption and the packaging project line under the root.
TEST_F(SettingsPageTest, StateStartsFromTheSnapshot) {
  SettingsPage page(actions_);
  page.setSnapshot(folder_.load());
  EXPECT_EQ(page.clientNameField()->text(), "同花顺远航版");
  EXPECT_EQ(page.shadowLimitField()->value(), "20");
  EXPECT_EQ(page.riskStyleField()->value(), "均衡");
  EXPECT_EQ(page.productPanel()->shownCaption(), "版本 0.3.0");
  EXPECT_EQ(page.packagingPanel()->shownProjectLine(),
            "工程目录：" + toQString(folder_.root()) + "/zorvane_desktop");
}

// A client name made only of spaces is saved as the default name. Limit 50 and the chosen risk
// style replace the old values, and every key outside config stays.
TEST_F(SettingsPageTest, BlankClientNameIsSavedAsTonghuashunAndOtherKeysStay) {
  SettingsPage page(actions_);
  page.setSnapshot(folder_.load());
  // U+3000 is the full-width space; it counts as blank, so the saved name falls back to the
  // default.
  page.clientNameField()->setText(QStringLiteral(" \u3000 "));
  page.shadowLimitField()->comboBox()->setCurrentIndex(
      page.shadowLimitField()->comboBox()->findData(QStringLiteral("50")));
  page.riskStyleField()->comboBox()->setCurrentIndex(
      page.riskStyleField()->comboBox()->findData(QStringLiteral("进取")));
  EXPECT_EQ(page.defaultShadowLimit(), 50);
  EXPECT_EQ(page.riskStyle(), "进取");
  // Nothing is written before "保存设置".
  EXPECT_EQ(settingsFile()["config"]["default_shadow_limit"], 20);

  // Clicking save sets saving and disables the button until the write ends; waitFor then lets the
  // asynchronous write finish.
  page.saveButton()->click();
  EXPECT_TRUE(page.saving());
  EXPECT_FALSE(page.saveButton()->isEnabled());
  ASSERT_TRUE(testing::waitFor([&] { return !page.saving(); }));
  EXPECT_TRUE(page.saveButton()->isEnabled());
  EXPECT_EQ(notices_, std::vector<QString>{"设置已保存，重新读取后生效"});

  const store::Json file = settingsFile();
  // The dump comparison pins key order and shows update_manifest_url written empty, though the
  // file never had that key.
  EXPECT_EQ(
      file["config"].dump(),
      R"({"tonghuashun_app_name":"同花顺","update_manifest_url":"","default_shadow_limit":50,"risk_style":"进取"})");
  EXPECT_EQ(file["active_account_id"], "swing");
  EXPECT_EQ(file["accounts"].size(), 2u);
  EXPECT_EQ(file["accounts"][1]["watchlist"][0]["code"], "600519");
  EXPECT_EQ(file["disclaimer_accepted_version"], "2026-06-30-v1");
  EXPECT_EQ(file["disclaimer_accepted_at"], "2026-05-01T09:00:00.000");
}

// When saveConfig is set, save hands it the config and a completion callback instead of writing; a
// non-empty message means failure and an empty one success.
TEST_F(SettingsPageTest, SavingGoesThroughTheWindowsChangeQueueWhenThereIsOne) {
  std::vector<store::AppConfig> queued;
  std::function<void(const QString&)> finish;
  // Keeps only the latest callback, so each finish call completes the most recent save.
  actions_.saveConfig = [&](const store::AppConfig& config, std::function<void(const QString&)> done) {
    queued.push_back(config);
    finish = std::move(done);
  };
  SettingsPage page(actions_);
  page.setSnapshot(folder_.load());
  page.clientNameField()->setText(QStringLiteral("新客户端"));
  page.save();
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(queued[0].tonghuashunAppName, "新客户端");
  EXPECT_TRUE(page.saving());
  // The page writes nothing itself.
  EXPECT_EQ(settingsFile()["config"]["tonghuashun_app_name"], "同花顺远航版");

  // A reason passed to done ends saving and becomes the suffix of the failure notice.
  finish(QStringLiteral("磁盘已满"));
  EXPECT_FALSE(page.saving());
  EXPECT_EQ(notices_, std::vector<QString>{"保存设置失败：磁盘已满"});
  // After a failure the page can save again, and the second request reaches the queue.
  page.save();
  ASSERT_EQ(queued.size(), 2u);
  finish(QString());
  EXPECT_EQ(notices_.back(), "设置已保存，重新读取后生效");
}

// Stored values outside the offered choices, limit 30 and an unlisted style, appear in the combos
// and are written back unchanged by an untouched save.
TEST_F(SettingsPageTest, UnofferedStoredChoicesAreKeptWhenSavedUntouched) {
  folder_.write(
      kSettingsFile,
      R"({"accounts": [{"id": "main"}], "config": {"default_shadow_limit": 30, "risk_style": "激进"}})");
  SettingsPage page(actions_);
  page.setSnapshot(folder_.load());
  EXPECT_EQ(page.shadowLimitField()->comboBox()->currentText(), "Top30");
  EXPECT_EQ(page.riskStyleField()->comboBox()->currentText(), "激进");
  page.save();
  ASSERT_TRUE(testing::waitFor([&] { return !page.saving(); }));
  EXPECT_EQ(settingsFile()["config"]["default_shadow_limit"], 30);
  EXPECT_EQ(settingsFile()["config"]["risk_style"], "激进");
}

// A stored cost shows rounded to two decimals but is saved unrounded unless the user types; a
// typed cost is rounded to two decimals and must lie from 0 to 5.
TEST_F(SettingsPageTest, TheTradingCostFieldKeepsWhatWasReadAndSavesWhatIsTyped) {
  folder_.write(kSettingsFile,
                R"({"accounts": [{"id": "main"}], "config": {"round_trip_cost_pct": "0.3456"}})");
  std::vector<store::AppConfig> queued;
  // Completes each save at once with success, so consecutive saves need no waiting.
  actions_.saveConfig = [&](const store::AppConfig& config, std::function<void(const QString&)> done) {
    queued.push_back(config);
    done(QString());
  };
  SettingsPage page(actions_);
  page.setSnapshot(folder_.load());
  EXPECT_EQ(page.costField()->label(), QStringLiteral("往返交易成本(%)"));
  // The stored 0.3456 shows as 0.35.
  EXPECT_EQ(page.costField()->text(), QStringLiteral("0.35"));
  // Untouched, the cost is saved as it was read, not as the two decimals shown.
  page.clientNameField()->setText(QStringLiteral("新客户端"));
  page.save();
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(queued[0].tonghuashunAppName, "新客户端");
  EXPECT_EQ(queued[0].roundTripCostPct, 0.3456);

  // A typed cost is kept to two decimals.
  page.costField()->setText(QStringLiteral(" 1.234 "));
  page.save();
  ASSERT_EQ(queued.size(), 2u);
  EXPECT_EQ(queued[1].roundTripCostPct, 1.23);

  // Outside 0 … 5 or not a number: nothing is saved and the notice says why.
  for (const QString& typed : {QStringLiteral("6"), QStringLiteral("-0.1"), QStringLiteral("两毛")}) {
    notices_.clear();
    page.costField()->setText(typed);
    page.save();
    EXPECT_EQ(queued.size(), 2u) << typed.toStdString();
    EXPECT_EQ(notices_, std::vector<QString>{"保存设置失败：往返交易成本需为 0 到 5 之间的数字"});
    EXPECT_FALSE(page.saving());
  }
}

// The calendar box mirrors trading_calendar, and each save carries the box's current state.
TEST_F(SettingsPageTest, TheCalendarSwitchShowsAndSavesTheSetting) {
  folder_.write(kSettingsFile, R"({"accounts": [{"id": "main"}], "config": {"trading_calendar": true}})");
  std::vector<store::AppConfig> queued;
  actions_.saveConfig = [&](const store::AppConfig& config, std::function<void(const QString&)> done) {
    queued.push_back(config);
    done(QString());
  };
  SettingsPage page(actions_);
  page.setSnapshot(folder_.load());
  EXPECT_EQ(page.calendarBox()->text(), QStringLiteral("按交易所休市日历"));
  EXPECT_TRUE(page.calendarBox()->isChecked());
  // saveConfig completes at once, so the second save right after is not blocked by the first.
  page.save();
  page.calendarBox()->setChecked(false);
  page.save();
  ASSERT_EQ(queued.size(), 2u);
  EXPECT_TRUE(queued[0].tradingCalendar);
  EXPECT_FALSE(queued[1].tradingCalendar);
}

// Without saveConfig, a cost absent from the file shows as 0.20, and a typed 0.5 is written beside
// the other config and file keys.
TEST_F(SettingsPageTest, ATypedCostIsWrittenWithTheOtherKeys) {
  SettingsPage page(actions_);
  page.setSnapshot(folder_.load());
  EXPECT_EQ(page.costField()->text(), QStringLiteral("0.20"));
  page.costField()->setText(QStringLiteral("0.5"));
  page.save();
  ASSERT_TRUE(testing::waitFor([&] { return !page.saving(); }));
  const store::Json file = settingsFile();
  EXPECT_EQ(file["config"]["round_trip_cost_pct"], 0.5);
  EXPECT_EQ(file["config"]["tonghuashun_app_name"], "同花顺远航版");
  EXPECT_EQ(file["config"]["default_shadow_limit"], 20);
  EXPECT_EQ(file["accounts"].size(), 2u);
  EXPECT_EQ(file["disclaimer_accepted_version"], "2026-06-30-v1");
}

// Edits survive a new snapshot while the page is shown. Hiding and showing again rebuilds the form
// from the latest snapshot, here the one just saved.
TEST_F(SettingsPageTest, StateLivesWhileShownAndRestartsWhenShownAgain) {
  SettingsPage page(actions_);
  page.setSnapshot(folder_.load());
  page.show();
  page.clientNameField()->setText(QStringLiteral("自定义"));
  page.save();
  ASSERT_TRUE(testing::waitFor([&] { return !page.saving(); }));

  // A newer snapshot does not reset what is on screen...
  page.clientNameField()->setText(QStringLiteral("还在编辑"));
  page.setSnapshot(folder_.load());
  EXPECT_EQ(page.clientNameField()->text(), "还在编辑");

  // ...leaving and coming back starts again from the latest snapshot.
  page.hide();
  page.show();
  // The rebuild on show picks up the saved name, not the unsaved edit.
  EXPECT_EQ(page.clientNameField()->text(), "自定义");
}

// Shown before any load, the page holds the placeholder defaults; the untouched form then takes
// the first loaded snapshot.
TEST_F(SettingsPageTest, UntouchedStateShownDuringTheFirstLoadTakesTheLoadedSettings) {
  SettingsPage page(actions_);
  page.show();  // shown with the placeholder snapshot's defaults
  EXPECT_EQ(page.clientNameField()->text(), "同花顺");
  page.setSnapshot(folder_.load());
  EXPECT_EQ(page.clientNameField()->text(), "同花顺远航版");
  EXPECT_EQ(page.defaultShadowLimit(), 20);
  EXPECT_EQ(page.riskStyle(), "均衡");
}

// Once loaded values are shown, a later snapshot with different settings leaves the untouched form
// as it was.
TEST_F(SettingsPageTest, UntouchedLoadedStateIsKeptAcrossAReloadWhileShown) {
  SettingsPage page(actions_);
  page.setSnapshot(folder_.load());
  page.show();
  ASSERT_EQ(page.shadowLimitField()->value(), "20");

  // The file changes behind the page (another window saved); the reload keeps the form.
  folder_.write(kSettingsFile, R"({
    "accounts": [{"id": "main", "name": "主账号", "watchlist": []}],
    "config": {"tonghuashun_app_name": "同花顺", "default_shadow_limit": 50, "risk_style": "进取"}
  })");
  page.setSnapshot(folder_.load());
  EXPECT_EQ(page.shadowLimitField()->value(), "20");
  EXPECT_EQ(page.riskStyleField()->value(), "均衡");
  EXPECT_EQ(page.clientNameField()->text(), "同花顺远航版");
  EXPECT_EQ(page.defaultShadowLimit(), 20);
  EXPECT_EQ(page.riskStyle(), "均衡");
}

// Starting a tool from a clicked tile must not scroll the area or move focus outside the product
// panel; the pending check keeps the tool running while this is checked.
TEST_F(SettingsPageTest, StartingAToolKeepsTheFocusAndThePageWhereTheyWere) {
  const PendingCheck check;
  ProductTools tools;
  tools.checkForUpdate = check.tool();
  QScrollArea area;
  area.setWidgetResizable(true);
  // Created on the heap because setWidget makes the scroll area own and delete it.
  auto* page = new SettingsPage(actions_);
  page->setTools(tools);
  area.setWidget(page);
  area.resize(1200, 500);
  area.show();
  // Makes the area the active window, so that the tile's focus can be set and checked.
  QApplication::setActiveWindow(&area);
  page->setSnapshot(folder_.load());
  QApplication::processEvents();
  QScrollBar* bar = area.verticalScrollBar();
  // Scrolled to the bottom, so any jump back would change the value.
  bar->setValue(bar->maximum());
  const int scrolled = bar->value();
  ASSERT_GT(scrolled, 0);

  ProductActionTile* tile = page->productPanel()->tile(0);
  tile->setFocus(Qt::MouseFocusReason);
  ASSERT_TRUE(tile->hasFocus());
  tile->click();
  EXPECT_TRUE(page->actionRunning());
  QApplication::processEvents();
  EXPECT_EQ(bar->value(), scrolled);
  QWidget* focused = QApplication::focusWidget();
  // Focus may be cleared, but if a widget holds it, that widget is the product panel or inside it.
  EXPECT_TRUE(focused == nullptr || page->productPanel()->isAncestorOf(focused) ||
              focused == page->productPanel())
      << (focused != nullptr ? focused->metaObject()->className() : "");
  // Finishing the check lets the page leave the running state before the test ends.
  check.finish(QStringLiteral("当前已是最新版本 0.3.0"));
  ASSERT_TRUE(testing::waitFor([&] { return !page->actionRunning(); }));
}

// At both widths, each tile's size hint is wider than its subtitle's advance plus 66 pixels, the
// tile gets at least that width, and it ends within the panel's height; at 1700 the three tiles
// share one row.
TEST(ProductOpsPanelLayout, TileTextsAreWholeAtTheMinimumWindowWidthAndTilesShareWideRows) {
  // 982: the page's width in a 1280 window (less the rail and the page margins).
  for (const int width : {982, 1700}) {
    ProductOpsPanel panel(false, {});
    panel.resize(width, ProductOpsPanel::kHeight);
    panel.show();
    QApplication::processEvents();
    for (int i = 0; i < 3; ++i) {
      ProductActionTile* tile = panel.tile(i);
      const int subtitle = QFontMetrics(Palette::font(12)).horizontalAdvance(tile->subtitle());
      EXPECT_GT(tile->sizeHint().width(), subtitle + 16 + 36 + 14) << i;
      EXPECT_GE(tile->width(), tile->sizeHint().width()) << width << " " << i;
      EXPECT_LE(tile->mapTo(&panel, QPoint(0, tile->height())).y(), panel.height())
          << width << " " << i;
    }
    if (width == 1700) {
      EXPECT_EQ(panel.columns(), 3);
    }
  }
}

// "从备份恢复…" stands below the tiles, whole and inside the panel, at the narrowest and a wide page.
TEST(ProductOpsPanelLayout, TheRestoreButtonFitsBelowTheTiles) {
  for (const int width : {982, 1700}) {
    int restores = 0;
    // The third argument is the restore callback; the counter proves that a click calls it once.
    ProductOpsPanel panel(false, {}, [&] { ++restores; });
    panel.resize(width, ProductOpsPanel::kHeight);
    panel.show();
    QApplication::processEvents();
    QPushButton* restore = panel.restoreButton();
    ASSERT_TRUE(restore->isVisible());
    EXPECT_EQ(restore->text(), QStringLiteral("从备份恢复…"));
    // Top of the button in panel coordinates; each tile's bottom must be at or above it.
    const int top = restore->mapTo(&panel, QPoint(0, 0)).y();
    EXPECT_LE(top + restore->height(), panel.height()) << width;
    for (int i = 0; i < 3; ++i) {
      EXPECT_LE(panel.tile(i)->mapTo(&panel, QPoint(0, panel.tile(i)->height())).y(), top) << width << " " << i;
    }
    restore->click();
    EXPECT_EQ(restores, 1);
  }
  // Without a callback, the restore button is hidden.
  ProductOpsPanel without(false, {});
  EXPECT_TRUE(without.restoreButton()->isHidden());
}

// While the pending check runs, all tiles are disabled, the caption changes and runTool(1) is
// dropped, so the backup never runs then. Afterwards each tool runs and reports in turn.
TEST_F(SettingsPageTest, ToolsRunOneAtATime) {
  const PendingCheck check;
  std::atomic<int> backups{0};
  ProductTools tools;
  tools.checkForUpdate = check.tool();
  tools.createLocalBackup = [&](const snapshot::DashboardSnapshot&) {
    ++backups;
    return QStringLiteral("/tmp/b.json");
  };
  // A throwing tool shows up as a failure notice carrying the exception's message.
  tools.exportTuningProposal = [](const snapshot::DashboardSnapshot&) -> QString {
    throw std::runtime_error("磁盘已满");
  };
  SettingsPage page(actions_);
  page.setTools(tools);
  page.setSnapshot(folder_.load());
  ProductOpsPanel* panel = page.productPanel();

  panel->tile(0)->click();
  EXPECT_TRUE(page.actionRunning());
  EXPECT_EQ(panel->shownCaption(), "执行中...");
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(panel->tile(i)->isEnabled()) << i;
  }
  page.runTool(1);  // ignored while the update check runs
  check.finish(QStringLiteral("当前已是最新版本 0.3.0"));
  ASSERT_TRUE(testing::waitFor([&] { return !page.actionRunning(); }));
  EXPECT_EQ(panel->shownCaption(), "版本 0.3.0");
  EXPECT_TRUE(panel->tile(1)->isEnabled());
  // Zero shows that the ignored request was not queued to run later.
  EXPECT_EQ(backups, 0);

  // Tile 2 fails first and tile 1 backs up second, so the notices follow the click order.
  panel->tile(2)->click();
  ASSERT_TRUE(testing::waitFor([&] { return !page.actionRunning(); }));
  panel->tile(1)->click();
  ASSERT_TRUE(testing::waitFor([&] { return !page.actionRunning(); }));
  EXPECT_EQ(notices_, (std::vector<QString>{"当前已是最新版本 0.3.0", "操作失败：磁盘已满",
                                            "已创建备份：/tmp/b.json"}));
  EXPECT_EQ(backups, 1);
}

// Hiding drops the page state, including the running check, so that check's later completion must
// produce no notice.
TEST_F(SettingsPageTest, LeavingThePageDropsTheToolsMessage) {
  const PendingCheck check;
  // The built-in tools make a real backup in the project folder; only the update check is
  // replaced.
  ProductTools tools = ProductTools::builtIn();
  tools.checkForUpdate = check.tool();
  SettingsPage page(actions_);
  page.setTools(tools);
  page.setSnapshot(folder_.load());
  page.show();
  page.runTool(0);
  page.hide();
  page.show();
  EXPECT_FALSE(page.actionRunning());  // a new page state
  page.runTool(1);                     // the real backup, while the old check still runs
  ASSERT_TRUE(testing::waitFor([&] { return !page.actionRunning(); }));
  check.finish(QStringLiteral("发现新版本 0.4.0"));
  // A finished future's completion is queued, so draining ensures it had its chance before the
  // notices are counted.
  _drainQueuedCalls();  // the old check's completion has been handled (and dropped)
  ASSERT_EQ(notices_.size(), 1u);
  const QString prefix = QStringLiteral("已创建备份：");
  ASSERT_TRUE(notices_[0].startsWith(prefix)) << notices_[0].toStdString();
  // The rest of the notice is the backup path, which must be under the project's backup folder and
  // exist on disk.
  const QString path = notices_[0].mid(prefix.size());
  EXPECT_TRUE(path.startsWith(toQString(folder_.root()) +
                              "/data-cache/app/backups/zorvane_backup_"));
  EXPECT_TRUE(std::filesystem::exists(path.toStdString()));
}

// The copy button puts the three packaging command lines, joined by newlines, on the clipboard and
// raises a notice.
TEST_F(SettingsPageTest, CopiesThePackagingCommands) {
  SettingsPage page(actions_);
  page.setSnapshot(folder_.load());
  page.show();
  page.packagingPanel()->copyButton()->click();
  const QStringList& lines = WindowsPackagingPanel::commandLines();
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), lines.join('\n'));
  EXPECT_EQ(notices_, std::vector<QString>{"已复制 Windows 打包命令"});
}

// With showNoticeFor set, the saved and copied notices go there with 4000 ms, while the tool's
// result still goes through showNotice.
TEST_F(SettingsPageTest, SavedAndCopiedNoticesStayFourSecondsOthersTheUsualTime) {
  std::vector<std::pair<QString, int>> timed;
  actions_.showNoticeFor = [&](const QString& text, int durationMs) {
    timed.emplace_back(text, durationMs);
  };
  ProductTools tools;
  // This check returns its text directly, unlike PendingCheck's future.
  tools.checkForUpdate = [] { return QStringLiteral("当前已是最新版本 0.3.0"); };
  SettingsPage page(actions_);
  page.setTools(tools);
  page.setSnapshot(folder_.load());
  page.show();

  page.saveButton()->click();
  ASSERT_TRUE(testing::waitFor([&] { return !page.saving(); }));
  page.packagingPanel()->copyButton()->click();
  page.productPanel()->tile(0)->click();
  ASSERT_TRUE(testing::waitFor([&] { return !page.actionRunning(); }));

  EXPECT_EQ(timed, (std::vector<std::pair<QString, int>>{{"设置已保存，重新读取后生效", 4000},
                                                         {"已复制 Windows 打包命令", 4000}}));
  EXPECT_EQ(notices_, std::vector<QString>{"当前已是最新版本 0.3.0"});
}

// configToSave trims surrounding whitespace, tabs included, and an empty name falls back to the
// default client name.
TEST(SettingsPageConfig, ClientNameIsTrimmed) {
  EXPECT_EQ(SettingsPage::configToSave(QStringLiteral("  同花顺Pro \t"), 10, QStringLiteral("稳健"))
                .tonghuashunAppName,
            "同花顺Pro");
  EXPECT_EQ(SettingsPage::configToSave(QString(), 10, QStringLiteral("稳健")).tonghuashunAppName,
            "同花顺");
}

// costFromText accepts only finite numbers from 0 to 5 after trimming, exponent notation included;
// empty text, nan, inf, a percent sign or 5.01 give nullopt. costText formats a cost with two
// decimals.
TEST(SettingsPageConfig, CostReadings) {
  const std::vector<std::pair<QString, std::optional<double>>> cases = {
      {QStringLiteral("0"), 0.0},          {QStringLiteral(" 5 "), 5.0},
      {QStringLiteral("2.5e-1"), 0.25},    {QStringLiteral("5.01"), std::nullopt},
      {QString(), std::nullopt},           {QStringLiteral("nan"), std::nullopt},
      {QStringLiteral("inf"), std::nullopt}, {QStringLiteral("0.2%"), std::nullopt},
  };
  for (const auto& [text, cost] : cases) {
    EXPECT_EQ(SettingsPage::costFromText(text), cost) << text.toStdString();
  }
  EXPECT_EQ(SettingsPage::costText(0), QStringLiteral("0.00"));
  EXPECT_EQ(SettingsPage::costText(2.5), QStringLiteral("2.50"));
}

}  // namespace
}  // namespace zorvane::screens
