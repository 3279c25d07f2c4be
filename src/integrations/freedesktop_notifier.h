#pragma once

// Desktop notifications through the freedesktop notification service
// (org.freedesktop.Notifications) on the D-Bus session bus.
//
// The bus is the one DBUS_SESSION_BUS_ADDRESS names when the notifier is created, else the
// per-user bus socket $XDG_RUNTIME_DIR/bus; with neither, nothing is sent (no bus daemon is ever
// started for it). The connection is made and every call is sent on the notifier's own worker
// thread, one at a time in the order given, so the caller never waits on the bus; a service that
// is missing or slow costs at most `kCallTimeoutMs` per notification on that thread.

#include "integrations/desktop_notifier.h"

#include <QString>
#include <QThreadPool>

namespace zorvane::integrations {

class FreedesktopNotifier : public DesktopNotifier {
 public:
  // `busAddress` empty: the session bus as described above.
  explicit FreedesktopNotifier(const QString& busAddress = QString());
  // Drops notifications not yet sent and waits for the one being sent.
  ~FreedesktopNotifier() override;

  void notify(const QString& summary, const QString& body) override;

  // The bus address this notifier sends to ("" when there is none).
  const QString& busAddress() const { return address_; }

  static constexpr int kCallTimeoutMs = 5000;

  // The session bus address from the environment, as described above ("" when there is none).
  static QString sessionBusAddress();

 private:
  QString address_;
  QString connectionName_;
  QThreadPool pool_;
};

}  // namespace zorvane::integrations
