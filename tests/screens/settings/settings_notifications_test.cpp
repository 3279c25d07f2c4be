// The settings page's desktop-notification switch: shown from the stored configuration, saved
// with "保存设置" into the settings file's configuration beside its other keys.

#include "screens/manage_fixture.h"
#include "screens/settings/settings_page.h"
#include "store/json_file.h"

#include <gtest/gtest.h>

#include <QCheckBox>

#include <utility>
#include <vector>

namespace zorvane::screens {
namespace {

// Accounts file, relative to the project root, that writeConfig writes and savedConfigAfterTicking
// reads back.
constexpr const char* kAccountsFile = "/data-cache/app/user_accounts.json";

class SettingsNotificationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.valid());
    folder_.writeShadowReport();
  }

  // Wraps a config object literal in a full accounts file with an active account, disclaimer keys
  // and two accounts, so each save can be checked for keeping the keys outside config.
  void writeConfig(const std::string& config) const {
    folder_.write(kAccountsFile, R"({"active_account_id": "swing", "config": )" + config + R"(,
      "disclaimer_accepted_version": "2026-06-30-v1", "disclaimer_accepted_at": "2026-05-01T09:00:00.000",
      "accounts": [{"id": "main", "name": "主账号"}, {"id": "swing", "name": "短线"}]})");
  }

  // Ticks or clears the switch, saves, waits for saving to end, checks that the keys outside
  // config survived, and returns the written config object.
  store::Json savedConfigAfterTicking(SettingsPage& page, bool ticked) const {
    page.notificationsBox()->setChecked(ticked);
    page.save();
    // Uses EXPECT rather than ASSERT because this helper returns a value, and gtest's fatal
    // assertions only work in functions returning void.
    EXPECT_TRUE(testing::waitFor([&] { return !page.saving(); }));
    const store::Json file = store::readJsonFile(folder_.root() + kAccountsFile);
    EXPECT_EQ(file["active_account_id"], "swing");
    EXPECT_EQ(file["accounts"].size(), 2u);
    EXPECT_EQ(file["disclaimer_accepted_version"], "2026-06-30-v1");
    return file["config"];
  }

  testing::ProjectFolder folder_;
  screens::PageActions actions_;
};

TEST_F(SettingsNotificationsTest, SwitchFollowsTheStoredConfigurationAndIsSavedWithIt) {
  writeConfig(R"({"tonghuashun_app_name": "同花顺远航版", "default_shadow_limit": 20, "risk_style": "均衡",
                  "desktop_notifications": false})");
  SettingsPage page(actions_);
  page.setSnapshot(folder_.load());
  EXPECT_EQ(page.notificationsBox()->text(), "新提醒时发送桌面通知");
  EXPECT_FALSE(page.notificationsBox()->isChecked());
  EXPECT_FALSE(page.desktopNotifications());

  // Switched on: the default, written as the four usual keys.
  EXPECT_EQ(savedConfigAfterTicking(page, true).dump(),
            R"({"tonghuashun_app_name":"同花顺远航版","update_manifest_url":"","default_shadow_limit":20,"risk_style":"均衡"})");
  // Reloading from disk shows that the absent key reads back as on.
  EXPECT_TRUE(folder_.load()->settings.config.desktopNotifications);

  // Switched off: stored after the other keys.
  EXPECT_EQ(
      savedConfigAfterTicking(page, false).dump(),
      R"({"tonghuashun_app_name":"同花顺远航版","update_manifest_url":"","default_shadow_limit":20,"risk_style":"均衡","desktop_notifications":false})");
  // A false value, written after the other keys, reads back as off.
  EXPECT_FALSE(folder_.load()->settings.config.desktopNotifications);
}

// The stored config has no notifications key, so the box starts ticked; the untick then survives a
// second setSnapshot while the page stays shown.
TEST_F(SettingsNotificationsTest, ATickedSwitchIsKeptWhenANewerSnapshotArrives) {
  writeConfig(R"({"risk_style": "均衡"})");
  SettingsPage page(actions_);
  page.setSnapshot(folder_.load());
  page.show();
  EXPECT_TRUE(page.notificationsBox()->isChecked());
  page.notificationsBox()->setChecked(false);
  page.setSnapshot(folder_.load());
  EXPECT_FALSE(page.notificationsBox()->isChecked());
  EXPECT_FALSE(page.desktopNotifications());
}

// fromJson reads a missing, null, true, 1 or "true" value as on, and false, 0, "false" or a padded
// " 0 " string as off.
TEST(SettingsNotificationsConfig, OnlyAnExplicitNoSwitchesNotificationsOff) {
  const std::vector<std::pair<const char*, bool>> cases = {
      {R"({})", true},
      {R"({"risk_style": "均衡"})", true},
      {R"({"desktop_notifications": null})", true},
      {R"({"desktop_notifications": true})", true},
      {R"({"desktop_notifications": 1})", true},
      {R"({"desktop_notifications": "true"})", true},
      {R"({"desktop_notifications": false})", false},
      {R"({"desktop_notifications": 0})", false},
      {R"({"desktop_notifications": "false"})", false},
      {R"({"desktop_notifications": " 0 "})", false},
  };
  for (const auto& [config, on] : cases) {
    // Streaming the case text labels any failing row.
    EXPECT_EQ(store::AppConfig::fromJson(store::Json::parse(config)).desktopNotifications, on) << config;
  }
}

}  // namespace
}  // namespace zorvane::screens
