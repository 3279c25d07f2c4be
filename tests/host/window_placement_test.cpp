// The remembered window: which saved placement is restored on which screens, and the round trip
// through the settings file (a temporary one, never the user's).

#include "host/main_window.h"
#include "host/window_frame.h"
#include "host/window_placement.h"
#include "host/window_settings.h"

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace zorvane::host {
namespace {

TEST(RestoredWindowPlacement, KeepsWhatStillFitsAndRecentresWhatDoesNot) {
  const QRect laptop(0, 0, 1920, 1080);
  const QRect rightMonitor(1920, 0, 2560, 1440);
  struct Case {
    const char* name;
    std::optional<WindowPlacement> saved;
    std::vector<QRect> screens;
    WindowPlacement expected;
  };
  const Case cases[] = {
      {"nothing saved: the initial frame", std::nullopt, {laptop}, {QRect(320, 110, 1280, 860), false}},
      {"nothing saved, no screen", std::nullopt, {}, {QRect(0, 20, 1280, 860), false}},
      {"fits: kept as saved", WindowPlacement{QRect(40, 60, 1500, 900), false}, {laptop},
       {QRect(40, 60, 1500, 900), false}},
      {"maximized is kept", WindowPlacement{QRect(40, 60, 1500, 900), true}, {laptop},
       {QRect(40, 60, 1500, 900), true}},
      {"on the second screen: kept", WindowPlacement{QRect(2200, 100, 1600, 1000), false}, {laptop, rightMonitor},
       {QRect(2200, 100, 1600, 1000), false}},
      {"second screen gone: centred on the primary, size bounded by it",
       WindowPlacement{QRect(2200, 100, 2400, 1300), true}, {laptop}, {QRect(0, 0, 1920, 1080), true}},
      {"second screen gone, size fits the primary: size kept, centred",
       WindowPlacement{QRect(2200, 100, 1600, 1000), false}, {laptop}, {QRect(160, 40, 1600, 1000), false}},
      {"below the minimum: grown to it", WindowPlacement{QRect(100, 100, 800, 500), false}, {laptop},
       {QRect(100, 100, 1180, 760), false}},
      {"top edge above the screen: ignored", WindowPlacement{QRect(100, -30, 1280, 860), false}, {laptop},
       {QRect(320, 110, 1280, 860), false}},
      {"top edge too low to grab: ignored", WindowPlacement{QRect(100, 1040, 1280, 860), false}, {laptop},
       {QRect(320, 110, 1280, 860), false}},
      {"top strip just on the screen: kept", WindowPlacement{QRect(100, 1032, 1280, 860), false}, {laptop},
       {QRect(100, 1032, 1280, 860), false}},
      {"hanging off the left with 96 pixels showing: kept", WindowPlacement{QRect(-1184, 50, 1280, 860), false},
       {laptop}, {QRect(-1184, 50, 1280, 860), false}},
      {"95 pixels showing: ignored", WindowPlacement{QRect(-1185, 50, 1280, 860), false}, {laptop},
       {QRect(320, 110, 1280, 860), false}},
      {"no screen at all: the fallback reference", WindowPlacement{QRect(5000, 5000, 1400, 900), false}, {},
       {QRect(0, 0, 1280, 900), false}},
  };
  for (const Case& c : cases) {
    const WindowPlacement got = restoredWindowPlacement(c.saved, c.screens);
    EXPECT_EQ(got.geometry, c.expected.geometry) << c.name;
    EXPECT_EQ(got.maximized, c.expected.maximized) << c.name;
  }
}

TEST(WindowSettings, ReadsOnlyAUsableGeometry) {
  QTemporaryDir dir;
  QSettings settings(dir.filePath(QStringLiteral("window.ini")), QSettings::IniFormat);
  EXPECT_FALSE(readWindowPlacement(settings).has_value());
  settings.setValue(kGeometryKey, QStringLiteral("not a rectangle"));
  EXPECT_FALSE(readWindowPlacement(settings).has_value());
  settings.setValue(kGeometryKey, QRect(10, 10, 0, 500));
  EXPECT_FALSE(readWindowPlacement(settings).has_value());

  writeWindowPlacement(settings, {QRect(-200, 30, 1300, 800), true});
  QSettings reread(dir.filePath(QStringLiteral("window.ini")), QSettings::IniFormat);
  EXPECT_EQ(readWindowPlacement(reread), (WindowPlacement{QRect(-200, 30, 1300, 800), true}));
}

// Only the placement is remembered: not the page, not the automatic mode, not the filters.
TEST(WindowSettings, ClosingSavesThePlacementAndTheNextWindowRestoresIt) {
  qputenv("KOVEX_BASE", QTemporaryDir().path().toUtf8());
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("Zorvane.conf"));
  const std::vector<QRect> screens = MainWindow::screenAreas();
  ASSERT_FALSE(screens.empty());
  const QRect area = screens.front();
  const QRect saved(area.x() + 30, area.y() + 40, 1250, 800);

  {
    MainWindow window;
    window.configure(nullptr);
    window.restorePlacement(new QSettings(file, QSettings::IniFormat, &window), screens);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 5000));
    window.setGeometry(saved);
    window.dashboard()->controller()->selectPage(shell::AppPage::history);
    window.dashboard()->controller()->_setAutoRefreshMode(shell::AutoRefreshMode::report60);
    window.close();
  }
  QSettings stored(file, QSettings::IniFormat);
  EXPECT_EQ(stored.allKeys(), (QStringList{kGeometryKey, kMaximizedKey}));
  EXPECT_EQ(readWindowPlacement(stored), (WindowPlacement{saved, false}));

  {
    MainWindow window;
    window.configure(nullptr);
    window.restorePlacement(new QSettings(file, QSettings::IniFormat, &window), screens);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 5000));
    EXPECT_EQ(window.geometry(), saved);
    EXPECT_FALSE(window.isMaximized());
    EXPECT_EQ(window.dashboard()->controller()->page(), shell::AppPage::dashboard);
    EXPECT_EQ(window.dashboard()->controller()->autoRefreshMode(), shell::AutoRefreshMode::off);

    // Maximized by the user, then closed with Ctrl+Q: the normal geometry stays remembered.
    window.showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isMaximized(); }, 5000));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 5000));
    QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(window.isVisible());
  }
  QSettings reread(file, QSettings::IniFormat);
  EXPECT_EQ(readWindowPlacement(reread), (WindowPlacement{saved, true}));

  {
    MainWindow window;
    window.configure(nullptr);
    window.restorePlacement(new QSettings(file, QSettings::IniFormat, &window), screens);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 5000));
    EXPECT_TRUE(window.isMaximized());
    EXPECT_EQ(window.normalGeometry(), saved);  // where "restore down" returns to
    window.close();
  }
  qunsetenv("KOVEX_BASE");
}

// The real settings live in the platform's configuration folder for the user, named after the
// application: never next to the project's files.
TEST(WindowSettings, TheProgramsSettingsLiveInTheUsersConfigurationFolder) {
  QStandardPaths::setTestModeEnabled(true);
  const QString organization = QCoreApplication::organizationName();
  const QString application = QCoreApplication::applicationName();
  QCoreApplication::setOrganizationName(QStringLiteral("Zorvane"));
  QCoreApplication::setApplicationName(QStringLiteral("Zorvane"));
  std::unique_ptr<QSettings> settings(openWindowSettings(nullptr));
  const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  EXPECT_EQ(settings->fileName(), config + QStringLiteral("/Zorvane/Zorvane.conf"));
  QCoreApplication::setOrganizationName(organization);
  QCoreApplication::setApplicationName(application);
  QStandardPaths::setTestModeEnabled(false);
}

}  // namespace
}  // namespace zorvane::host
