/*
 * Tests the disclaimer dialog's two forms. The required form has an agree box and a confirm button
 * but no close button. The reading form has a close button and a version label, and never accepts.
 * Also tested are the banner that opens the reading form and the settings panel's acceptance text.
 * Modal tests queue a zero-delay timer before the blocking call, so the lambda runs inside the
 * dialog's event loop and finds the dialog through activeModalWidget.
 */
#include "shell/project_fixture.h"

#include "screens/disclaimer/disclaimer_dialog.h"
#include "screens/disclaimer/disclaimer_notice_banner.h"
#include "screens/disclaimer/disclaimer_settings_panel.h"
#include "screens/disclaimer/disclaimer_text.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace zorvane::shell {
namespace {

// The confirm button follows the box on every toggle, and clicking it accepts only once the box is
// ticked.
TEST(DisclaimerDialogForms, RequiredFormEnablesConfirmOnlyWhileTicked) {
  screens::DisclaimerDialog dialog(true);
  ASSERT_NE(dialog.agreeBox(), nullptr);
  ASSERT_NE(dialog.confirmButton(), nullptr);
  EXPECT_EQ(dialog.closeButton(), nullptr);
  EXPECT_EQ(dialog.agreeBox()->text(), QStringLiteral("我已阅读、理解并接受以上免责协议与风险提示"));
  EXPECT_EQ(dialog.confirmButton()->text(), QStringLiteral("确认并继续使用"));
  EXPECT_FALSE(dialog.agreeBox()->isChecked());
  EXPECT_FALSE(dialog.confirmButton()->isEnabled());
  dialog.agreeBox()->setChecked(true);
  EXPECT_TRUE(dialog.confirmButton()->isEnabled());
  dialog.agreeBox()->setChecked(false);
  EXPECT_FALSE(dialog.confirmButton()->isEnabled());
  dialog.agreeBox()->setChecked(true);
  dialog.confirmButton()->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(DisclaimerDialogForms, RequiredFormIgnoresEscape) {
  // Escape must leave the dialog visible, and only ticking then confirming ends the loop, so the
  // call returns true. A failed ASSERT here leaves only the lambda.
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<screens::DisclaimerDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());
    dialog->agreeBox()->setChecked(true);
    dialog->confirmButton()->click();
  });
  EXPECT_TRUE(screens::showDisclaimerAgreementDialog(nullptr, true));
}

TEST(DisclaimerDialogForms, ReadingFormShowsVersionAndNeverAccepts) {
  screens::DisclaimerDialog dialog(false);
  EXPECT_EQ(dialog.agreeBox(), nullptr);
  ASSERT_NE(dialog.closeButton(), nullptr);
  EXPECT_EQ(dialog.closeButton()->text(), QStringLiteral("关闭"));
  bool versionShown = false;
  // Every label is scanned for the version text, since the dialog has no accessor for it.
  for (auto* label : dialog.findChildren<QLabel*>()) {
    versionShown = versionShown || label->text() == QStringLiteral("协议版本：2026-06-30-v1");
  }
  EXPECT_TRUE(versionShown);

  QTimer::singleShot(0, [] {
    auto* modal = qobject_cast<screens::DisclaimerDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(modal, nullptr);
    modal->closeButton()->click();
  });
  // Closing the reading form is not an acceptance, so the call returns false.
  EXPECT_FALSE(screens::showDisclaimerAgreementDialog(nullptr, false));
}

TEST(DisclaimerDialogForms, OnlyTheReadingFormClosesOnAClickOutside) {
  QWidget window;
  window.resize(1000, 800);
  window.show();
  // Each form gets a click inside at y 8 and then one outside at -40, -40. Only the reading form
  // hides, ending Rejected.
  for (const bool required : {false, true}) {
    screens::DisclaimerDialog dialog(required, &window);
    dialog.open();
    ASSERT_TRUE(dialog.isVisible());
    QTest::mouseClick(&dialog, Qt::LeftButton, {}, QPoint(dialog.width() / 2, 8));  // inside
    EXPECT_TRUE(dialog.isVisible()) << required;
    QTest::mouseClick(&dialog, Qt::LeftButton, {}, QPoint(-40, -40));  // outside
    EXPECT_EQ(dialog.isVisible(), required) << required;
    if (!required) {
      EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
  }
}

TEST(DisclaimerDialogForms, BannerReadingFormWritesNothing) {
  testing::ProjectFixture project;
  // Accepted settings are written first, and the accounts file's bytes are compared after viewing.
  // Opening the reading form from the banner must leave the file unchanged.
  project.writeAcceptedSettings();
  const QByteArray before = project.read("/data-cache/app/user_accounts.json");
  screens::DisclaimerNoticeBanner banner(store::AppSettings::empty());
  QTimer::singleShot(0, [] {
    auto* modal = qobject_cast<screens::DisclaimerDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(modal, nullptr);
    EXPECT_FALSE(modal->required());
    // Rejecting closes the modal so that click() below returns.
    modal->reject();
  });
  banner.viewButton()->click();
  EXPECT_EQ(project.read("/data-cache/app/user_accounts.json"), before);
}

TEST(DisclaimerDialogForms, SixNumberedParagraphsAndSettingsPanelTexts) {
  const QStringList paragraphs = screens::DisclaimerText::paragraphs();
  ASSERT_EQ(paragraphs.size(), 6);
  EXPECT_TRUE(paragraphs[0].startsWith(QStringLiteral("本软件仅用于量化研究")));
  EXPECT_TRUE(paragraphs[5].endsWith(QStringLiteral("接受本免责协议。")));

  store::AppSettings accepted = store::AppSettings::empty();
  accepted.disclaimerAcceptedVersion = "2026-06-30-v1";
  accepted.disclaimerAcceptedAt = "2026-06-29T08:01:02.345";
  // The acceptance text shows the time to the minute.
  EXPECT_EQ(screens::DisclaimerSettingsPanel::acceptanceText(accepted), QStringLiteral("已确认 2026-06-29 08:01"));
  // The current version without a time is not an acceptance.
  accepted.disclaimerAcceptedAt = "";
  EXPECT_EQ(screens::DisclaimerSettingsPanel::acceptanceText(accepted), QStringLiteral("未确认"));
  screens::DisclaimerSettingsPanel panel(accepted);
  EXPECT_EQ(panel.viewButton()->text(), QStringLiteral("查看完整协议"));
}

}  // namespace
}  // namespace zorvane::shell
