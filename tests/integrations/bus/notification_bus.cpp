/*
 * Runs a private D-Bus daemon for tests and acts as the notification service on it. The
 * constructor starts dbus-daemon, reads the bus address it prints, opens a named connection and
 * registers org.freedesktop.Notifications with a virtual object that records each Notify call. Any
 * failed step stops setup and leaves its reason in error(), so callers check error() first. The
 * receiver answers each Notify with an id counting up from 1 and keeps calls behind a mutex. The
 * destructor disconnects and then stops the daemon, killing it if it does not end.
 */
#include "integrations/notification_bus.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <mutex>

namespace zorvane::testing {

namespace {

class NotificationReceiver : public QDBusVirtualObject {
 public:
  QString introspect(const QString&) const override { return QString(); }

  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.interface() != QStringLiteral("org.freedesktop.Notifications") ||
        message.member() != QStringLiteral("Notify")) {
      return false;
    }
    const QList<QVariant> args = message.arguments();
    NotifyCall call;
    call.argumentCount = static_cast<int>(args.size());
    // Only the eight-argument Notify form has its fields copied, and indices 5 and 6 are not kept.
    // Any other count is still recorded and answered, with only argumentCount set.
    if (args.size() == 8) {
      call.appName = args[0].toString();
      call.replacesId = args[1].toUInt();
      call.icon = args[2].toString();
      call.summary = args[3].toString();
      call.body = args[4].toString();
      call.expireTimeout = args[7].toInt();
    }
    uint id = 0;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      calls_.push_back(call);
      // The id is the list size after the push, so the first call gets 1 and the second 2. Taking
      // it inside the lock keeps concurrent calls from sharing an id.
      id = static_cast<uint>(calls_.size());
    }
    connection.send(message.createReply(QVariant::fromValue(id)));
    return true;
  }

  std::vector<NotifyCall> calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<NotifyCall> calls_;
};

}  // namespace

struct PrivateNotificationBus::State {
  QProcess daemon;
  QString address;
  QString error;
  QString connectionName;
  NotificationReceiver receiver;
};

PrivateNotificationBus::PrivateNotificationBus() : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.daemon.setProgram(QStringLiteral("dbus-daemon"));
  // --nofork keeps the daemon as this QProcess's child, so terminate() reaches it.
  // --print-address=1 writes the address to standard output, where it is read below.
  s.daemon.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
                         QStringLiteral("--address=unix:tmpdir=") + QDir::tempPath()});
  s.daemon.setStandardErrorFile(QProcess::nullDevice());
  s.daemon.start();
  if (!s.daemon.waitForStarted(5000)) {
    s.error = QStringLiteral("dbus-daemon did not start: ") + s.daemon.errorString();
    return;
  }
  const QDeadlineTimer deadline(10000);
  while (!s.daemon.canReadLine() && !deadline.hasExpired()) {
    // At least 1 ms is passed, so a spent deadline never hands waitForReadyRead zero or a negative
    // timeout. The loop ends on a full line or after 10 s.
    s.daemon.waitForReadyRead(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
  }
  s.address = QString::fromUtf8(s.daemon.readLine()).trimmed();
  if (s.address.isEmpty()) {
    s.error = QStringLiteral("dbus-daemon printed no address");
    return;
  }
  // The name is built from the address, and it is set only once connecting is attempted, which is
  // what the destructor checks before disconnecting.
  s.connectionName = QStringLiteral("notification-receiver-") + s.address;
  QDBusConnection connection = QDBusConnection::connectToBus(s.address, s.connectionName);
  if (!connection.isConnected()) {
    s.error = QStringLiteral("cannot connect: ") + connection.lastError().message();
    return;
  }
  if (!connection.registerService(QStringLiteral("org.freedesktop.Notifications")) ||
      !connection.registerVirtualObject(QStringLiteral("/org/freedesktop/Notifications"), &s.receiver)) {
    s.error = QStringLiteral("cannot register the receiver: ") + connection.lastError().message();
  }
}

PrivateNotificationBus::~PrivateNotificationBus() {
  State& s = *state_;
  if (!s.connectionName.isEmpty()) {
    QDBusConnection::disconnectFromBus(s.connectionName);
  }
  if (s.daemon.state() != QProcess::NotRunning) {
    s.daemon.terminate();
    if (!s.daemon.waitForFinished(5000)) {
      s.daemon.kill();
      s.daemon.waitForFinished(2000);
    }
  }
}

QString PrivateNotificationBus::error() const {
  return state_->error;
}

QString PrivateNotificationBus::address() const {
  return state_->address;
}

std::vector<NotifyCall> PrivateNotificationBus::calls() const {
  return state_->receiver.calls();
}

}  // namespace zorvane::testing
