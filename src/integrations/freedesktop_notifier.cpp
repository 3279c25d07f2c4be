#include "integrations/freedesktop_notifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFileInfo>
#include <QStringList>
#include <QVariantMap>

#include <atomic>

namespace zorvane::integrations {

namespace {

std::atomic<int> _connectionCounter{0};

// The service may read the body as simple markup: the characters that open markup are written
// as entities ("现价 9.00 <= 止损 9.200" stays readable).
QString _escapeMarkup(const QString& text) {
  QString out = text;
  out.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
  out.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
  out.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
  return out;
}

}  // namespace

QString FreedesktopNotifier::sessionBusAddress() {
  const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
  if (!address.isEmpty()) {
    return address;
  }
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  const QString socket = runtime + QStringLiteral("/bus");
  if (!runtime.isEmpty() && QFileInfo::exists(socket)) {
    return QStringLiteral("unix:path=") + socket;
  }
  return QString();
}

FreedesktopNotifier::FreedesktopNotifier(const QString& busAddress)
    : address_(busAddress.isEmpty() ? sessionBusAddress() : busAddress),
      connectionName_(QStringLiteral("zorvane-notifications-") + QString::number(++_connectionCounter)) {
  pool_.setMaxThreadCount(1);
  pool_.setExpiryTimeout(30000);
}

FreedesktopNotifier::~FreedesktopNotifier() {
  pool_.clear();
  pool_.waitForDone();
  QDBusConnection::disconnectFromBus(connectionName_);
}

void FreedesktopNotifier::notify(const QString& summary, const QString& body) {
  if (address_.isEmpty()) {
    return;
  }
  pool_.start([address = address_, name = connectionName_, summary, body = _escapeMarkup(body)] {
    QDBusConnection connection = QDBusConnection::connectToBus(address, name);
    if (!connection.isConnected()) {
      // Try afresh with the next notification.
      QDBusConnection::disconnectFromBus(name);
      return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    call << QStringLiteral("Zorvane") << 0u << QString() << summary << body << QStringList() << QVariantMap()
         << -1;
    // The reply (the notification's id) is not needed; waiting for it keeps the calls in order
    // and bounds each one.
    connection.call(call, QDBus::Block, kCallTimeoutMs);
  });
}

std::shared_ptr<DesktopNotifier> platformDesktopNotifier() {
  return std::make_shared<FreedesktopNotifier>();
}

}  // namespace zorvane::integrations
