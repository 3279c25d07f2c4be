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

#include <algorithm>

#include <gtest/gtest.h>

#include <memory>

namespace zorvane::host {
namespace {

// Every placement, first or restored, fits a screen's available area below the title bar's room
// (32 pixels): shrunk and moved into it, maximized where the content's minimum does not fit.
TEST(FittedWindowPlacement, EveryPlacementFitsAScreen) {
  // rightMonitor starts at x 1920, so it lies to the right of laptop as a second screen in the
  // two-screen rows.
  const QRect laptop(0, 0, 1920, 1080);
  const QRect small(0, 0, 1280, 800);
  const QRect rightMonitor(1920, 0, 2560, 1440);
  const QRect tiny(0, 0, 1024, 768);
  struct Case {
    const char* name;
    std::optional<WindowPlacement> saved;
    std::vector<QRect> screens;
    WindowPlacement expected;
  };
  // Worked numbers: with nothing saved on laptop, the 1280 by 860 default is centred, x = (1920 −
  // 1280) / 2 = 320, and placed in the 1048 pixels below the 32-pixel title bar room, y = 32 +
  // (1048 − 860) / 2 = 126. A saved 1600 by 1000 window at x 2200, with only laptop left, is
  // pulled back to the largest x and y that keep it inside: 1920 − 1600 = 320 and 1080 − 1000 =
  // 80. It is not centred.
  const Case cases[] = {
      {"nothing saved: centred", std::nullopt, {laptop}, {QRect(320, 126, 1280, 860), false}},
      {"nothing saved on 1280 x 800: shrunk below the title bar", std::nullopt, {small},
       {QRect(0, 32, 1280, 768), false}},
      {"nothing saved, no screen", std::nullopt, {}, {QRect(0, 36, 1280, 860), false}},
      {"fits: kept as saved", WindowPlacement{QRect(40, 60, 1500, 900), false}, {laptop},
       {QRect(40, 60, 1500, 900), false}},
      {"maximized is kept", WindowPlacement{QRect(40, 60, 1500, 900), true}, {laptop},
       {QRect(40, 60, 1500, 900), true}},
      {"saved on a larger screen, restored on 1280 x 800", WindowPlacement{QRect(210, 90, 1500, 900), false},
       {small}, {QRect(0, 32, 1280, 768), false}},
      {"on the second screen: kept", WindowPlacement{QRect(2200, 100, 1600, 1000), false},
       {laptop, rightMonitor}, {QRect(2200, 100, 1600, 1000), false}},
      {"mostly on the second screen: moved into it", WindowPlacement{QRect(1800, 100, 1600, 1000), false},
       {laptop, rightMonitor}, {QRect(1920, 100, 1600, 1000), false}},
      {"second screen gone: moved onto the primary, size bounded by it",
       WindowPlacement{QRect(2200, 100, 2400, 1300), true}, {laptop}, {QRect(0, 32, 1920, 1048), true}},
      {"second screen gone, size fits the primary: size kept",
       WindowPlacement{QRect(2200, 100, 1600, 1000), false}, {laptop}, {QRect(320, 80, 1600, 1000), false}},
      {"below the minimum: grown to it", WindowPlacement{QRect(100, 100, 800, 500), false}, {laptop},
       {QRect(100, 100, 1280, 760), false}},
      {"title bar above the screen: moved down", WindowPlacement{QRect(100, -30, 1280, 860), false}, {laptop},
       {QRect(100, 32, 1280, 860), false}},
      {"bottom off the screen: moved up", WindowPlacement{QRect(100, 1040, 1280, 860), false}, {laptop},
       {QRect(100, 220, 1280, 860), false}},
      {"hanging off the left: moved right", WindowPlacement{QRect(-1184, 50, 1280, 860), false}, {laptop},
       {QRect(0, 50, 1280, 860), false}},
      {"screen smaller than the minimum: maximized", WindowPlacement{QRect(40, 60, 1500, 900), false}, {tiny},
       {QRect(0, 32, 1500, 900), true}},
      {"no screen at all: the fallback reference", WindowPlacement{QRect(5000, 5000, 1400, 900), false}, {},
       {QRect(0, 32, 1280, 868), false}},
  };
  // A bottom edge off the screen is clamped the same way: y 1040 with height 860 becomes 1080 −
  // 860 = 220.
  for (const Case& c : cases) {
    // fittedWindowPlacement takes the optional saved placement and the screens' available areas.
    // std::nullopt and an empty screen list are both valid inputs, as the nothing-saved and
    // no-screen rows show.
    const WindowPlacement got = fittedWindowPlacement(c.saved, c.screens);
    EXPECT_EQ(got.geometry, c.expected.geometry) << c.name;
    EXPECT_EQ(got.maximized, c.expected.maximized) << c.name;
    // Whatever was saved, a window that is not maximized lies inside a screen below its title bar.
    if (!got.maximized && !c.screens.empty()) {
      // One screen is enough to hold the geometry once kAssumedFrameMargins is removed, which the
      // two-screen rows need. Maximized results and the empty screen list are not checked here.
      EXPECT_TRUE(std::any_of(c.screens.begin(), c.screens.end(), [&](const QRect& area) {
        return area.marginsRemoved(kAssumedFrameMargins).contains(got.geometry);
      })) << c.name;
    }
  }
}

// A missing key, a string and a zero-width rectangle all read as std::nullopt. A negative x
// survives the round trip, so reading does not fit the rectangle to any screen; that is left to
// fittedWindowPlacement.
TEST(WindowSettings, ReadsOnlyAUsableGeometry) {
  QTemporaryDir dir;
  QSettings settings(dir.filePath(QStringLiteral("window.ini")), QSettings::IniFormat);
  EXPECT_FALSE(readWindowPlacement(settings).has_value());
  settings.setValue(kGeometryKey, QStringLiteral("not a rectangle"));
  EXPECT_FALSE(readWindowPlacement(settings).has_value());
  settings.setValue(kGeometryKey, QRect(10, 10, 0, 500));
  EXPECT_FALSE(readWindowPlacement(settings).has_value());

  writeWindowPlacement(settings, {QRect(-200, 30, 1300, 800), true});
  // A second QSettings on the same path reads what writeWindowPlacement stored, the maximized flag
  // included.
  QSettings reread(dir.filePath(QStringLiteral("window.ini")), QSettings::IniFormat);
  EXPECT_EQ(readWindowPlacement(reread), (WindowPlacement{QRect(-200, 30, 1300, 800), true}));
}

// Only the placement is remembered: not the page, not the automatic mode, not the filters.
TEST(WindowSettings, ClosingSavesThePlacementAndTheNextWindowRestoresIt) {
  // KOVEX_BASE points at a temporary path for the windows below and is unset at the end of the
  // test.
  qputenv("KOVEX_BASE", QTemporaryDir().path().toUtf8());
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("Zorvane.conf"));
  // A screen the saved placement fits (the test platform's own screen may be smaller).
  const std::vector<QRect> screens{QRect(0, 0, 1920, 1080)};
  const QRect saved(30, 40, 1300, 800);

  {
    MainWindow window;
    window.configure(nullptr);
    // The QSettings is parented to the window, so the window deletes it. The explicit screen list
    // keeps the restored geometry independent of the test platform's screen.
    window.restorePlacement(new QSettings(file, QSettings::IniFormat, &window), screens);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 5000));
    // The geometry is set after the window is exposed, so what close saves is this rectangle and
    // not the one restorePlacement chose.
    window.setGeometry(saved);
    // The page and the auto-refresh mode are changed only so the second window can show they are
    // not restored.
    window.dashboard()->controller()->selectPage(screens::AppPage::history);
    window.dashboard()->controller()->_setAutoRefreshMode(shell::AutoRefreshMode::report60);
    window.close();
  }
  QSettings stored(file, QSettings::IniFormat);
  // Exactly these two keys are stored; any other remembered value would fail this comparison.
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
    // The defaults come back: the history page and report60 mode set before closing were not
    // saved.
    EXPECT_EQ(window.dashboard()->controller()->page(), screens::AppPage::dashboard);
    EXPECT_EQ(window.dashboard()->controller()->autoRefreshMode(), shell::AutoRefreshMode::off);

    // Maximized by the user, then closed with Ctrl+Q: the normal geometry stays remembered.
    window.showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isMaximized(); }, 5000));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 5000));
    // Ctrl+Q needs the window active, hence the wait above. The close it triggers must store the
    // normal geometry together with the maximized flag.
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
  // Test mode redirects QStandardPaths to a test location, so the path checked is never the user's
  // real configuration. It is switched off again at the end.
  QStandardPaths::setTestModeEnabled(true);
  // The process-wide organization and application names are kept here and put back at the end,
  // because this test changes them.
  const QString organization = QCoreApplication::organizationName();
  const QString application = QCoreApplication::applicationName();
  QCoreApplication::setOrganizationName(QStringLiteral("Zorvane"));
  QCoreApplication::setApplicationName(QStringLiteral("Zorvane"));
  // With no parent, the returned QSettings is owned and deleted by the unique_ptr.
  std::unique_ptr<QSettings> settings(openWindowSettings(nullptr));
  const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  // The expected file is the generic config location, then a Zorvane folder, then a .conf file
  // named after the application, both names set above.
  EXPECT_EQ(settings->fileName(), config + QStringLiteral("/Zorvane/Zorvane.conf"));
  QCoreApplication::setOrganizationName(organization);
  QCoreApplication::setApplicationName(application);
  QStandardPaths::setTestModeEnabled(false);
}

}  // namespace
}  // namespace zorvane::host
