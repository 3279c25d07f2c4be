// Desktop notifications against a real receiver: a private dbus-daemon started by the test, with
// org.freedesktop.Notifications registered on it by the test itself.

#include "integrations/desktop_notifier.h"
#include "integrations/freedesktop_notifier.h"

#ifdef __linux__

#include "notification_bus.h"

#include <gtest/gtest.h>

#include <QFile>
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
                     QStringLiteral("五粮液 跌破硬止损\n现价 129.00 <= 止损 130.000"));
    notifier->notify(QStringLiteral("Zorvane：新提醒 2 条"), QStringLiteral("A&B 到达目标价\n贵州茅台 跌破硬止损"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return bus.count() >= 2; }, 15000));
  }
  // The notifier is gone: nothing else arrives.
  QTest::qWait(300);
  const std::vector<testing::NotifyCall> calls = bus.calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].argumentCount, 8);
  EXPECT_EQ(calls[0].appName, "Zorvane");
  EXPECT_EQ(calls[0].replacesId, 0u);
  EXPECT_EQ(calls[0].expireTimeout, -1);
  EXPECT_EQ(calls[0].summary, "Zorvane：新提醒 1 条");
  EXPECT_EQ(calls[0].body, "五粮液 跌破硬止损\n现价 129.00 &lt;= 止损 130.000");
  EXPECT_EQ(calls[1].summary, "Zorvane：新提醒 2 条");
  EXPECT_EQ(calls[1].body, "A&amp;B 到达目标价\n贵州茅台 跌破硬止损");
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
    notifier.notify(QStringLiteral("Zorvane：新提醒 1 条"), QStringLiteral("x"));
  }
  // A per-user bus socket is used when the variable is not set.
  QFile socket(runtime.path() + "/bus");
  ASSERT_TRUE(socket.open(QIODevice::WriteOnly));
  socket.close();
  EXPECT_EQ(FreedesktopNotifier::sessionBusAddress(), "unix:path=" + runtime.path() + "/bus");
  if (hadRuntime) {
    qputenv("XDG_RUNTIME_DIR", oldRuntime);
  } else {
    qunsetenv("XDG_RUNTIME_DIR");
  }
}

}  // namespace
}  // namespace zorvane::integrations

#endif  // __linux__
