// Qt's own texts (the file dialog, the text fields' context menu) are Chinese like the rest of
// the interface, whatever the system's language, and the keys the tooltips name keep their
// usual spelling.

#include "screens/page/shortcut_keys.h"
#include "shell/zorvane_app.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include <gtest/gtest.h>

namespace zorvane::shell {
namespace {

class QtTranslationsTest : public ::testing::Test {
 protected:
  ~QtTranslationsTest() override {
    // Leave the other tests of this program with Qt's untranslated texts.
    for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
      QCoreApplication::removeTranslator(translator);
      delete translator;
    }
  }
};

TEST_F(QtTranslationsTest, QtsOwnTextsAreChineseUnderAnEnglishLocale) {
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(QCoreApplication::translate("QLineEdit", "Select All"), QStringLiteral("Select All"));

  ASSERT_TRUE(ZorvaneApp::loadQtTranslations(*qApp))
      << "qtbase_zh_CN.qm is missing (Debian package qt6-translations-l10n)";
  EXPECT_EQ(QCoreApplication::translate("QLineEdit", "Select All"), QStringLiteral("全选"));
  EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Undo"), QStringLiteral("撤消(&U)"));
  EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
  EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));

  EXPECT_EQ(screens::ShortcutKeys::tooltip(QStringLiteral("重新读取本地报告"), screens::ShortcutKeys::reload()),
            QStringLiteral("重新读取本地报告（F5 / Ctrl+R）"));
  EXPECT_EQ(screens::ShortcutKeys::tooltip(QStringLiteral("触发完整系统刷新"), {screens::ShortcutKeys::systemRefresh()}),
            QStringLiteral("触发完整系统刷新（Ctrl+Shift+R）"));
  QLocale::setDefault(before);
}

}  // namespace
}  // namespace zorvane::shell
