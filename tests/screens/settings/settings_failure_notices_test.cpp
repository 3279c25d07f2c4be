// The settings page's failure notices carry their reason for the tooltip, a client name that
// could never be started is refused when it is saved, and the notification switch says when this
// run cannot send notifications.

#include "integrations/update_error.h"
#include "screens/kit/holding_text_field.h"
#include "screens/manage_fixture.h"
#include "screens/settings/settings_page.h"
#include "store/json_file.h"

#include <QCheckBox>
#include <QPromise>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace zorvane::screens {
namespace {

// Path of the accounts file, relative to the project root, whose config holds the client name; the
// first test compares this file before and after a refused save.
constexpr const char* kNoticeAccountsFile = "/data-cache/app/user_accounts.json";

// Each test gets a project folder with a shadow report and an accounts file, and every notice the
// page raises is recorded as a text and detail pair.
class SettingsFailureNoticesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.valid());
    folder_.writeShadowReport();
    folder_.write(kNoticeAccountsFile, R"({"accounts": [{"id": "main"}],
      "config": {"tonghuashun_app_name": "同花顺远航版"}})");
    // Keeps both arguments so each test can check the notice text and its detail separately.
    actions_.showNotice = [this](const QString& text, const QString& detail) {
      notices_.emplace_back(text, detail);
    };
  }

  testing::ProjectFolder folder_;
  screens::PageActions actions_;
  std::vector<std::pair<QString, QString>> notices_;
};

TEST_F(SettingsFailureNoticesTest, AClientNameWithAPathIsRefusedWhenSaved) {
  SettingsPage page(actions_);
  page.setSnapshot(folder_.load());
  // Dumped before saving, so the byte comparison afterwards proves the refused save left the file
  // untouched.
  const QByteArray before = QByteArray::fromStdString(store::readJsonFile(folder_.root() + kNoticeAccountsFile).dump());
  page.clientNameField()->setText(QStringLiteral("/opt/ths/同花顺"));
  page.save();
  EXPECT_FALSE(page.saving());
  // Exactly one notice is raised, and its text is the detail behind the save-failed prefix.
  ASSERT_EQ(notices_.size(), 1u);
  EXPECT_EQ(notices_[0].first,
            QStringLiteral("保存设置失败：只能填写程序名，不能包含路径（“/”）：/opt/ths/同花顺"));
  EXPECT_EQ(notices_[0].second, QStringLiteral("只能填写程序名，不能包含路径（“/”）：/opt/ths/同花顺"));
  EXPECT_EQ(QByteArray::fromStdString(store::readJsonFile(folder_.root() + kNoticeAccountsFile).dump()), before);
  // The field keeps the text for correcting.
  EXPECT_EQ(page.clientNameField()->text(), QStringLiteral("/opt/ths/同花顺"));
}

TEST_F(SettingsFailureNoticesTest, AnUpdateTimeoutKeepsItsReasonInTheTooltip) {
  SettingsPage page(actions_);
  page.setSnapshot(folder_.load());
  ProductTools tools;
  // The tool returns a future that already holds an UpdateError, so the page's failure path runs
  // with no real check.
  tools.checkForUpdate = AsyncTool([] {
    QPromise<QString> promise;
    promise.start();
    promise.setException(std::make_exception_ptr(
        integrations::UpdateError(QStringLiteral("检查更新超时（20 秒）"))));
    promise.finish();
    return promise.future();
  });
  page.setTools(tools);
  page.runTool(0);
  // runTool completes asynchronously, so waiting on actionRunning lets the future's exception
  // reach the page before the notices are read.
  ASSERT_TRUE(testing::waitFor([&] { return !page.actionRunning(); }));
  ASSERT_EQ(notices_.size(), 1u);
  EXPECT_EQ(notices_[0].first, QStringLiteral("操作失败：检查更新超时（20 秒）"));
  EXPECT_EQ(notices_[0].second, QStringLiteral("检查更新超时（20 秒）"));
}

// notificationsToolTip is static. With true it gives the base line; with false it adds a second
// line after a newline.
TEST(SettingsNotificationSwitch, TheTooltipSaysWhenThisRunHasNoSessionBus) {
  EXPECT_EQ(SettingsPage::notificationsToolTip(true),
            QStringLiteral("重新读取报告后出现新的提醒时，发送一条桌面通知"));
  EXPECT_EQ(SettingsPage::notificationsToolTip(false),
            QStringLiteral("重新读取报告后出现新的提醒时，发送一条桌面通知\n本次运行没有桌面会话总线，不会发送桌面通知"));
}

}  // namespace
}  // namespace zorvane::screens
