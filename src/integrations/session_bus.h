#pragma once

// The desktop session bus of this run. Without one, the D-Bus libraries under the toolkit (the
// accessibility bridge, a platform theme) would start a private bus daemon through dbus-launch
// on their first connection, and that daemon outlives the program. So when the environment names
// no bus, the run goes without one: no library starts a daemon and desktop notifications are off.

#include <QByteArray>
#include <QFileInfo>
#include <QString>

namespace zorvane::integrations {

struct SessionBus {
  // An address no D-Bus library can connect to, and none starts a daemon for.
  static constexpr const char* kDisabledAddress = "disabled:";

  // The bus address from DBUS_SESSION_BUS_ADDRESS, else the per-user bus socket
  // $XDG_RUNTIME_DIR/bus when it exists; "" when there is none or the bus was turned off.
  static QString address() {
    const QString named = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    if (named == QLatin1String(kDisabledAddress)) {
      return QString();
    }
    if (!named.isEmpty()) {
      return named;
    }
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString socket = runtime + QStringLiteral("/bus");
    if (!runtime.isEmpty() && QFileInfo::exists(socket)) {
      return QStringLiteral("unix:path=") + socket;
    }
    return QString();
  }

  static bool available() { return !address().isEmpty(); }

  // Before the application object exists: when there is no bus, sets DBUS_SESSION_BUS_ADDRESS to
  // `kDisabledAddress` (an empty value would still start a daemon). Child processes inherit it
  // and go without a bus as well.
  static void turnOffWhenMissing() {
    if (!available()) {
      qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray(kDisabledAddress));
    }
  }
};

}  // namespace zorvane::integrations
