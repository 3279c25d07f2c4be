#pragma once

// A private D-Bus session bus for tests: a `dbus-daemon --session` started for the test, and a
// receiver registered on it as org.freedesktop.Notifications that records every Notify call and
// answers it. No desktop session is needed. Every wait is bounded. (Linux only; the D-Bus side
// lives in bus/notification_bus.cpp.)

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

namespace zorvane::testing {

struct NotifyCall {
  QString appName;
  uint replacesId = 0;
  QString icon;
  QString summary;
  QString body;
  int expireTimeout = 0;
  int argumentCount = 0;
};

class PrivateNotificationBus {
 public:
  PrivateNotificationBus();
  ~PrivateNotificationBus();
  PrivateNotificationBus(const PrivateNotificationBus&) = delete;
  PrivateNotificationBus& operator=(const PrivateNotificationBus&) = delete;

  // Empty when the bus and its receiver are up; else what went wrong.
  QString error() const;
  QString address() const;
  // The Notify calls received so far, in order.
  std::vector<NotifyCall> calls() const;
  size_t count() const { return calls().size(); }

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Points DBUS_SESSION_BUS_ADDRESS at `address` while it lives, then puts the old value back.
class SessionBusEnvironment {
 public:
  explicit SessionBusEnvironment(const QString& address)
      : had_(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")), old_(qgetenv("DBUS_SESSION_BUS_ADDRESS")) {
    qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
  }
  ~SessionBusEnvironment() {
    if (had_) {
      qputenv("DBUS_SESSION_BUS_ADDRESS", old_);
    } else {
      qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
  }

 private:
  bool had_;
  QByteArray old_;
};

}  // namespace zorvane::testing
