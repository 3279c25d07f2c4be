// A damaged own file in the window: the load error and the refused change name the newest good
// copy and offer "从备份恢复…"; the restore brings the copy back, moves the damaged file aside and
// reloads.

#include "analytics/system_health.h"
#include "screens/backups/restore_dialog.h"
#include "screens/kit/confirm_dialog.h"
#include "screens/kit/load_error_view.h"
#include "shell/dashboard_controller.h"
#include "shell/dashboard_screen.h"
#include "store/holding_row.h"
#include "project_fixture.h"

#include <QDir>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

namespace zorvane::shell {
namespace {

using testing::FakeClock;
using testing::localTime;
using testing::ProjectFixture;
using testing::waitFor;

// Paths relative to the project root; the tests compare each file with its copy under
// backups/last-good.
const QString kRecoverySettings = QStringLiteral("/data-cache/app/user_accounts.json");
const QString kRecoveryPositions = QStringLiteral("/data-cache/manual-trading/manual_positions.json");

class RecoveryTest : public ::testing::Test {
 protected:
  // Settings are written as accepted for every test. The fixed clock time ends up in the name of
  // the moved-aside broken copy that the first test checks.
  RecoveryTest() : clock_(localTime(2026, 12, 17, 14, 3, 12)) { project_.writeAcceptedSettings(); }

  std::unique_ptr<DashboardScreen> makeScreen() {
    DashboardController::Options options;
    options.root = project_.rootText();
    options.clock = clock_.clock();
    options.launcher = [](const integrations::LaunchCommand&) { return QString(); };
    auto screen = std::make_unique<DashboardScreen>(std::move(options));
    // Remembers the last dialog the controller opens. QPointer clears itself if that dialog is
    // destroyed.
    QObject::connect(screen->controller(), &DashboardController::dialogOpened,
                     [this](QDialog* dialog) { lastDialog_ = dialog; });
    screen->resize(1400, 900);
    screen->show();
    return screen;
  }

  // Forces a reload and waits until loading ends. On timeout the ASSERT ends only this helper.
  void load(DashboardScreen& screen) {
    screen.controller()->_reload(true);
    ASSERT_TRUE(waitFor([&] { return !screen.controller()->loading(); }));
  }

  template <typename T>
  T* dialogOf() {
    EXPECT_TRUE(waitFor([&] { return qobject_cast<T*>(lastDialog_.data()) != nullptr; }));
    return qobject_cast<T*>(lastDialog_.data());
  }

  // Chooses the copy at `path` in the open restore dialog and restores it.
  void restoreCopy(const std::string& path) {
    auto* dialog = dialogOf<screens::RestoreDialog>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(waitFor([&] { return !dialog->copies().empty(); }));
    // Chooses by exact path, and a later match wins over an earlier one. If nothing matches, the
    // dialog's own choice stands and the enabled check decides.
    for (std::size_t i = 0; i < dialog->copies().size(); ++i) {
      if (dialog->copies()[i].path == path) dialog->choose(int(i));
    }
    ASSERT_TRUE(dialog->restoreButton()->isEnabled());
    dialog->restoreButton()->click();
  }

  QStringList autoCopies() const {
    // Files only, sorted by name, so the list compared in the test has a fixed order.
    return QDir(project_.path("/data-cache/app/backups/auto")).entryList(QDir::Files, QDir::Name);
  }

  ProjectFixture project_;
  FakeClock clock_;
  QPointer<QDialog> lastDialog_;
};

TEST_F(RecoveryTest, LoadErrorNamesTheGoodCopyAndTheRestoreBringsItBack) {
  auto screen = makeScreen();
  load(*screen);  // a clean load keeps the last good copy
  const QByteArray good = project_.read(kRecoverySettings);
  ASSERT_EQ(project_.read("/data-cache/app/backups/last-good/user_accounts.json"), good);

  // A truncated array makes the settings file unreadable at the next load.
  project_.write(kRecoverySettings, "{\"accounts\": [");
  load(*screen);
  screens::LoadErrorView* error = screen->loadErrorView();
  ASSERT_NE(error, nullptr);
  EXPECT_TRUE(error->errorText().contains(QStringLiteral("用户设置文件 user_accounts.json 已损坏")));
  EXPECT_TRUE(error->errorText().contains(
      QStringLiteral("（last-good/user_accounts.json，账户 2 个 · 自选 1 只）")));
  ASSERT_TRUE(error->restoreButton()->isVisible());
  EXPECT_EQ(error->restoreButton()->text(), QStringLiteral("从备份恢复…"));
  // The broken file is never the last good copy.
  EXPECT_EQ(project_.read("/data-cache/app/backups/last-good/user_accounts.json"), good);

  error->restoreButton()->click();
  restoreCopy(project_.rootText() + "/data-cache/app/backups/last-good/user_accounts.json");
  ASSERT_TRUE(waitFor([&] {
    return !screen->controller()->changePending() && !screen->controller()->loading() &&
           screen->loadErrorView() == nullptr;
  }));
  EXPECT_EQ(project_.read(kRecoverySettings), good);
  // Exactly one file is moved aside: the damaged settings, named with "broken" and the fake
  // clock's time.
  EXPECT_EQ(autoCopies(), QStringList{QStringLiteral("user_accounts.broken-20261217-140312.json")});
  EXPECT_EQ(project_.read("/data-cache/app/backups/auto/user_accounts.broken-20261217-140312.json"),
            QByteArray("{\"accounts\": ["));
  EXPECT_TRUE(screen->controller()->statusMessage()->startsWith(QStringLiteral("报告已刷新")) ||
              screen->controller()->statusMessage()->startsWith(QStringLiteral("已从备份恢复")));
}

// A positions file with an array at the top still loads (as no positions); the status page
// names it, and a change that would rewrite it is refused and offers the restore.
TEST_F(RecoveryTest, ARefusedChangeOffersTheRestore) {
  // One position, so the clean load below keeps a last-good copy that holds one entry.
  project_.writePositions(R"([{"code": "600519", "name": "贵州茅台", "buy_price": 1480.0}])");
  auto screen = makeScreen();
  load(*screen);
  const QByteArray good = project_.read(kRecoveryPositions);
  // Valid JSON with an array at the top: the load still succeeds, and the damage shows only among
  // the system issues.
  project_.write(kRecoveryPositions, "[1, 2]");
  load(*screen);
  ASSERT_EQ(screen->loadErrorView(), nullptr);
  const auto issues = analytics::systemIssues(*screen->controller()->snapshot());
  const auto damaged = std::find_if(issues.begin(), issues.end(), [](const analytics::SystemIssue& issue) {
    return issue.title == "本地数据文件损坏";
  });
  ASSERT_NE(damaged, issues.end());
  EXPECT_EQ(damaged->level, analytics::IssueLevel::error);
  EXPECT_NE(damaged->detail.find("手工持仓文件 manual_positions.json 已损坏（顶层不是 JSON 对象）"), std::string::npos);
  EXPECT_NE(damaged->detail.find("last-good/manual_positions.json，持仓 1 条"), std::string::npos);

  store::HoldingRow row;
  row.code = "000001";
  row.name = "平安银行";
  // Deleting a holding would rewrite the damaged file, so once confirmed the change is refused.
  // The row need not be among the positions.
  screen->controller()->_deleteHolding(row);
  auto* confirm = dialogOf<screens::ConfirmDialog>();
  ASSERT_NE(confirm, nullptr);
  confirm->confirmButton()->click();
  // The refusal names the file and its newest good copy, then offers the restore.
  ASSERT_TRUE(waitFor([&] {
    auto* offer = qobject_cast<screens::ConfirmDialog*>(lastDialog_.data());
    // The offer is a second ConfirmDialog, so it has to differ from the confirmation just clicked.
    return offer != nullptr && offer != confirm;
  }));
  auto* offer = qobject_cast<screens::ConfirmDialog*>(lastDialog_.data());
  EXPECT_EQ(offer->confirmButton()->text(), QStringLiteral("从备份恢复…"));
  EXPECT_TRUE(offer->message().contains(QStringLiteral("最新的完好备份")));
  EXPECT_TRUE(screen->controller()->statusMessage()->startsWith(QStringLiteral("保存失败：")));
  // The refusal leaves the damaged file as it was and moves nothing aside.
  EXPECT_EQ(project_.read(kRecoveryPositions), QByteArray("[1, 2]"));
  EXPECT_TRUE(autoCopies().isEmpty());

  offer->confirmButton()->click();
  restoreCopy(project_.rootText() + "/data-cache/app/backups/last-good/manual_positions.json");
  // Waits for the restored contents first, then for the reload to bring back the one position and
  // clear the damaged-file list.
  ASSERT_TRUE(waitFor([&] { return project_.read(kRecoveryPositions) == good; }));
  ASSERT_TRUE(waitFor([&] {
    return !screen->controller()->changePending() && !screen->controller()->loading() &&
           screen->controller()->snapshot()->positions.size() == 1;
  }));
  EXPECT_TRUE(screen->controller()->snapshot()->damagedOwnFiles.empty());
}

}  // namespace
}  // namespace zorvane::shell
