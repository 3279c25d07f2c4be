#include "host/main_window.h"
#include "host/window_frame.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

namespace zorvane::host {
namespace {

// Whether another process has read a file through to its close since the watch began
// (inotify).
class FileReads {
 public:
  explicit FileReads(const QString& path) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (fd_ >= 0 && ::inotify_add_watch(fd_, QFile::encodeName(path).constData(), IN_CLOSE_NOWRITE) < 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~FileReads() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileReads(const FileReads&) = delete;
  FileReads& operator=(const FileReads&) = delete;

  bool watching() const { return fd_ >= 0; }

  // True once a close after reading has been seen.
  bool read() const {
    alignas(inotify_event) char buffer[4096];
    while (!closed_ && fd_ >= 0) {
      const ssize_t size = ::read(fd_, buffer, sizeof buffer);
      if (size <= 0) break;
      for (ssize_t at = 0; at < size;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        closed_ = closed_ || (event->mask & IN_CLOSE_NOWRITE) != 0;
        at += ssize_t(sizeof(inotify_event) + event->len);
      }
    }
    return closed_;
  }

 private:
  int fd_;
  mutable bool closed_ = false;
};

TEST(WindowFrame, TheInitialPlacementFitsTheScreen) {
  struct Case {
    std::optional<QRect> area;
    WindowPlacement expected;
  };
  const Case cases[] = {
      // No screen: the fallback 1280 x 900 rectangle, less the title bar's room.
      {std::nullopt, {QRect(0, 36, 1280, 860), false}},
      {QRect(0, 0, 1920, 1080), {QRect(320, 126, 1280, 860), false}},
      {QRect(0, 25, 2560, 1415), {QRect(640, 319, 1280, 860), false}},  // 318.5 rounds up
      // A 1280 x 800 screen: shrunk to the height below the title bar, the title bar on screen.
      {QRect(0, 0, 1280, 800), {QRect(0, 32, 1280, 768), false}},
      // A panel at the top of a 1366 x 768 screen leaves too little height: maximized.
      {QRect(0, 27, 1366, 741), {QRect(0, 59, 1280, 860), true}},
      {QRect(0, 0, 1024, 700), {QRect(0, 32, 1280, 860), true}},
      // A second screen to the right.
      {QRect(1920, 0, 1920, 1080), {QRect(2240, 126, 1280, 860), false}},
      // An invalid area counts as no screen.
      {QRect(), {QRect(0, 36, 1280, 860), false}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(initialWindowPlacement(c.area), c.expected) << (c.area ? c.area->width() : 0);
  }
  EXPECT_EQ(kMinimumWindowSize, QSize(1280, 760));
}

// Once the window manager's frame is known, the window is placed by it: the whole frame inside
// the available area, or maximized when it cannot fit there.
TEST(FrameFittedGeometry, TheWholeFrameLiesInsideTheAvailableArea) {
  const QRect small(0, 0, 1280, 800);
  const QRect large(0, 0, 1920, 1080);
  const QRect panelled(0, 27, 1920, 1053);
  struct Case {
    const char* name;
    QRect available;
    QMargins frame;
    QSize wanted;
    std::optional<QPoint> at;
    std::optional<QRect> expected;  // none: maximized
  };
  const Case cases[] = {
      {"no frame at 1280 x 800: kept", small, {0, 0, 0, 0}, {1280, 768}, QPoint(0, 32), QRect(0, 32, 1280, 768)},
      {"openbox at 1280 x 800: one pixel borders do not fit", small, {1, 20, 1, 5}, {1280, 768}, QPoint(0, 32),
       std::nullopt},
      {"title bar only at 1280 x 800: fits as it is", small, {0, 20, 0, 0}, {1280, 768}, QPoint(0, 32),
       QRect(0, 32, 1280, 768)},
      {"title bar and bottom edge at 1280 x 800: moved up", small, {0, 20, 0, 5}, {1280, 768}, QPoint(0, 32),
       QRect(0, 27, 1280, 768)},
      {"40 pixel title bar at 1280 x 800: shrunk to the room", small, {0, 40, 0, 0}, {1280, 860},
       std::nullopt, QRect(0, 40, 1280, 760)},
      {"40 pixels all round at 1280 x 800: maximized", small, {40, 40, 40, 40}, {1280, 768}, std::nullopt,
       std::nullopt},
      {"openbox at 1920 x 1080, first start: centred by the frame", large, {1, 20, 1, 5}, {1280, 860},
       std::nullopt, QRect(320, 118, 1280, 860)},
      {"no frame at 1920 x 1080, first start: centred", large, {0, 0, 0, 0}, {1280, 860}, std::nullopt,
       QRect(320, 110, 1280, 860)},
      {"remembered position fits: kept", large, {1, 20, 1, 5}, {1400, 900}, QPoint(100, 60),
       QRect(100, 60, 1400, 900)},
      {"remembered under the bottom edge: moved up", large, {1, 20, 1, 5}, {1400, 900}, QPoint(100, 400),
       QRect(100, 175, 1400, 900)},
      {"remembered at the left edge: moved right by the border", large, {4, 24, 4, 4}, {1400, 900}, QPoint(0, 60),
       QRect(4, 60, 1400, 900)},
      {"wider than the room: bounded by it", large, {10, 30, 10, 10}, {2400, 1200}, std::nullopt,
       QRect(10, 30, 1900, 1040)},
      {"a panel above: the title bar below it", panelled, {1, 20, 1, 5}, {1280, 860}, QPoint(300, 27),
       QRect(300, 47, 1280, 860)},
      {"a panel above and a tall title bar: maximized", QRect(0, 27, 1366, 741), {0, 40, 0, 0}, {1280, 760},
       std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<QRect> got = frameFittedGeometry(c.available, c.frame, c.wanted, c.at);
    EXPECT_EQ(got, c.expected) << c.name;
    if (got) {
      EXPECT_TRUE(c.available.contains(got->marginsAdded(c.frame))) << c.name;
    }
  }
  // Every frame from none to 40 pixels on each side fits a 1920 x 1080 screen, wholly.
  for (int margin = 0; margin <= 40; margin += 4) {
    for (const QMargins frame : {QMargins(margin, margin, margin, margin), QMargins(0, margin, 0, 0),
                                 QMargins(1, margin, 1, margin / 4)}) {
      const std::optional<QRect> got = frameFittedGeometry(large, frame, {1280, 860}, QPoint(0, 0));
      ASSERT_TRUE(got.has_value()) << margin;
      EXPECT_TRUE(large.contains(got->marginsAdded(frame))) << margin;
      EXPECT_EQ(got->size(), QSize(1280, 860)) << margin;
    }
  }
}

// The window applies the frame placement once its frame is known (the test platform draws a
// frame two pixels wide): moved so its frame fits, or maximized where it cannot.
TEST(MainWindowSetup, PlacedAgainByItsFrame) {
  qputenv("KOVEX_BASE", QTemporaryDir().path().toUtf8());
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("Zorvane.conf"));
  {
    MainWindow window;
    window.configure(nullptr);
    window.restorePlacement(new QSettings(file, QSettings::IniFormat, &window), {QRect(0, 0, 1920, 1080)});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.frameFitted(); }, 10000));
    EXPECT_EQ(window.geometry(), QRect(320, 110, 1280, 860));
    // A larger frame, as a window manager's title bar: centred again by it.
    window.fitToFrame(QRect(0, 0, 1920, 1080), QMargins(1, 20, 1, 5));
    EXPECT_EQ(window.geometry(), QRect(320, 118, 1280, 860));
    EXPECT_FALSE(window.isMaximized());
  }
  {
    // 1280 x 800: the content alone fits, its frame does not.
    MainWindow window;
    window.configure(nullptr);
    window.restorePlacement(new QSettings(file, QSettings::IniFormat, &window), {QRect(0, 0, 1280, 800)});
    EXPECT_EQ(window.geometry(), QRect(0, 32, 1280, 768));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isMaximized(); }, 10000));
  }
  qunsetenv("KOVEX_BASE");
}

TEST(MainWindowSetup, TitleMinimumSizeAndFrame) {
  qputenv("KOVEX_BASE", QTemporaryDir().path().toUtf8());
  MainWindow window;
  window.configure(nullptr);
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Zorvane"));
  EXPECT_EQ(window.minimumSize(), QSize(1280, 760));
  EXPECT_EQ(window.size(), QSize(1280, 860));
  EXPECT_EQ(window.pos(), QPoint(0, 36));
  window.resize(1000, 600);
  EXPECT_GE(window.width(), 1280);
  EXPECT_GE(window.height(), 760);
  qunsetenv("KOVEX_BASE");
}

// One real start of the program on the demo project, without a display.
TEST(ProgramStart, OpensOnTheDemoProjectOffscreen) {
  const QString program = QStringLiteral(ZORVANE_BINARY_DIR "/src/zorvane");
  // A program that was not built fails the test: a broken build must not pass.
  ASSERT_TRUE(QFile::exists(program)) << "zorvane is not built: " << program.toStdString();
  QTemporaryDir demo;
  ASSERT_TRUE(demo.isValid());
  const int made = QProcess::execute(QStringLiteral("python3"),
                                     {QStringLiteral(ZORVANE_SOURCE_DIR "/scripts/make_demo_project.py"), demo.path()});
  ASSERT_EQ(made, 0);

  // A load reads the shadow history last: once the program has closed it, its first load of the
  // demo folder is through.
  const FileReads history(demo.path() + QStringLiteral("/data-cache/market-scan-shadow/recommendations.jsonl"));
  ASSERT_TRUE(history.watching());

  QProcess zorvane;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("KOVEX_BASE"), demo.path());
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  zorvane.setProcessEnvironment(environment);
  zorvane.setProcessChannelMode(QProcess::MergedChannels);
  zorvane.start(program, {});
  ASSERT_TRUE(zorvane.waitForStarted(10000));
  // It loads the demo folder and keeps running until it is closed. The deadline only bounds a
  // failure.
  const bool loaded =
      QTest::qWaitFor([&] { return history.read() || zorvane.state() == QProcess::NotRunning; }, 60000);
  EXPECT_TRUE(loaded && history.read()) << zorvane.readAll().toStdString();
  EXPECT_EQ(zorvane.state(), QProcess::Running) << zorvane.readAll().toStdString();
  zorvane.terminate();
  // SIGTERM closes the window as the user would: the program ends by itself, in order.
  EXPECT_TRUE(zorvane.waitForFinished(30000));
  EXPECT_EQ(zorvane.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(zorvane.exitCode(), 0) << zorvane.readAll().toStdString();
  // Starting it wrote nothing of its own into the project.
  const QByteArray accounts = [&] {
    QFile file(demo.path() + QStringLiteral("/data-cache/app/user_accounts.json"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }();
  EXPECT_TRUE(accounts.contains("\"disclaimer_accepted_version\": \"\""));
}

}  // namespace
}  // namespace zorvane::host
