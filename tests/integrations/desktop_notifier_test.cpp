// Desktop notifications against a real receiver: a private dbus-daemon started by the test, with
// org.freedesktop.Notifications registered on it by the test itself.

#include "integrations/desktop_notifier.h"
#include "integrations/freedesktop_notifier.h"
#include "integrations/session_bus.h"

#ifdef __linux__

#include "notification_bus.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace zorvane::integrations {
namespace {

using testing::PrivateNotificationBus;
using testing::SessionBusEnvironment;

TEST(FreedesktopNotifier, SendsEachNotificationOnceInOrderWithEscapedBody) {
  PrivateNotificationBus bus;
  ASSERT_TRUE(bus.error().isEmpty()) << bus.error().toStdString();
  const SessionBusEnvironment environment(bus.address());
  {
    // The platform's notifier finds the bus through DBUS_SESSION_BUS_ADDRESS.
    const std::shared_ptr<DesktopNotifier> notifier = platformDesktopNotifier();
    notifier->notify(QStringLiteral("Zorvane：新提醒 1 条"),
                     QStringLiteral("五粮液 跌破硬止损\n现价 129.00 <= 止损 130.000"), QStringLiteral("alerts"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return bus.count() >= 1; }, 15000));
    notifier->notify(QStringLiteral("Zorvane：新提醒 2 条"), QStringLiteral("A&B 到达目标价\n贵州茅台 跌破硬止损"),
                     QStringLiteral("alerts"));
    notifier->notify(QStringLiteral("其他"), QStringLiteral("x"), QStringLiteral("other"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return bus.count() >= 3; }, 15000));
  }
  // The notifier is gone (its destructor waited for its worker): nothing else arrives.
  const std::vector<testing::NotifyCall> calls = bus.calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].argumentCount, 8);
  EXPECT_EQ(calls[0].appName, "Zorvane");
  EXPECT_EQ(calls[0].icon, "io.zorvane.Zorvane");
  EXPECT_EQ(calls[0].replacesId, 0u);
  EXPECT_EQ(calls[0].expireTimeout, -1);
  EXPECT_EQ(calls[0].summary, "Zorvane：新提醒 1 条");
  EXPECT_EQ(calls[0].body, "五粮液 跌破硬止损\n现价 129.00 &lt;= 止损 130.000");
  // The second of the kind replaces the first one's bubble (the receiver numbers bubbles 1, 2, ...).
  EXPECT_EQ(calls[1].summary, "Zorvane：新提醒 2 条");
  EXPECT_EQ(calls[1].body, "A&amp;B 到达目标价\n贵州茅台 跌破硬止损");
  EXPECT_EQ(calls[1].replacesId, 1u);
  EXPECT_EQ(calls[1].icon, "io.zorvane.Zorvane");
  // Another kind has a bubble of its own.
  EXPECT_EQ(calls[2].summary, "其他");
  EXPECT_EQ(calls[2].replacesId, 0u);
}

TEST(FreedesktopNotifier, CutsLongLinesWithoutSplittingACharacter) {
  const QString longLine = QString(130, QChar(0x4E2D));
  const QString cut = FreedesktopNotifier::cutLines(longLine + "\n" + "短" + "\n" + QString(120, 'a'));
  const QStringList lines = cut.split('\n');
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines[0], QString(119, QChar(0x4E2D)) + QChar(0x2026));
  EXPECT_EQ(lines[1], "短");
  EXPECT_EQ(lines[2], QString(120, 'a'));
  // A character outside the basic plane is two UTF-16 units: never cut between them.
  const QString clef = QString::fromUcs4(U"\U0001D11E");
  EXPECT_EQ(FreedesktopNotifier::cutLines(QString(118, 'a') + clef + "bbbb"), QString(118, 'a') + QChar(0x2026));
  EXPECT_EQ(FreedesktopNotifier::cutLines(QString(117, 'a') + clef + "bbbb"),
            QString(117, 'a') + clef + QChar(0x2026));
  EXPECT_LE(FreedesktopNotifier::cutLines(QString(5000, 'x')).size(), FreedesktopNotifier::kMaxLineLength);
}

TEST(FreedesktopNotifier, WithoutAnyBusSendsNothingAndNeverStartsOne) {
  QTemporaryDir runtime;
  const SessionBusEnvironment environment{QString()};
  qunsetenv("DBUS_SESSION_BUS_ADDRESS");
  const bool hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
  const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
  qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
  EXPECT_EQ(FreedesktopNotifier::sessionBusAddress(), "");
  {
    FreedesktopNotifier notifier;
    EXPECT_EQ(notifier.busAddress(), "");
    notifier.notify(QStringLiteral("Zorvane：新提醒 1 条"), QStringLiteral("x"), QStringLiteral("alerts"));
  }
  // At start, no bus: the variable is set so that no D-Bus library starts a daemon (an empty value
  // would still start one), and the run counts as having no bus.
  SessionBus::turnOffWhenMissing();
  EXPECT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), QByteArray("disabled:"));
  EXPECT_FALSE(SessionBus::available());
  EXPECT_EQ(FreedesktopNotifier().busAddress(), "");
  qunsetenv("DBUS_SESSION_BUS_ADDRESS");
  // A per-user bus socket is used when the variable is not set.
  QFile socket(runtime.path() + "/bus");
  ASSERT_TRUE(socket.open(QIODevice::WriteOnly));
  socket.close();
  EXPECT_EQ(FreedesktopNotifier::sessionBusAddress(), "unix:path=" + runtime.path() + "/bus");
  // With a bus the environment stays as it is.
  SessionBus::turnOffWhenMissing();
  EXPECT_FALSE(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"));
  EXPECT_TRUE(SessionBus::available());
  if (hadRuntime) {
    qputenv("XDG_RUNTIME_DIR", oldRuntime);
  } else {
    qunsetenv("XDG_RUNTIME_DIR");
  }
}

}  // namespace
}  // namespace zorvane::integrations

#endif  // __linux__
