#pragma once

// Desktop notifications through the freedesktop notification service
// (org.freedesktop.Notifications) on the D-Bus session bus.
//
// The bus is the one DBUS_SESSION_BUS_ADDRESS names when the notifier is created, else the
// per-user bus socket $XDG_RUNTIME_DIR/bus; with neither, nothing is sent (no bus daemon is ever
// started for it). The connection is made and every call is sent on the notifier's own worker
// thread, one at a time in the order given, so the caller never waits on the bus; a service that
// is missing or slow costs at most `kCallTimeoutMs` per notification on that thread.
//
// Each bubble carries the application's icon; a notification replaces the bubble of the
// previous one of its kind (the service's replaces_id). Lines are cut to `kMaxLineLength`
// characters, and the notifications waiting for the worker are bounded (NotificationQueue).

#include "integrations/desktop_notifier.h"

#include <QString>
#include <QThreadPool>

#include <memory>

namespace zorvane::integrations {

class FreedesktopNotifier : public DesktopNotifier {
 public:
  // `busAddress` empty: the session bus as described above.
  explicit FreedesktopNotifier(const QString& busAddress = QString());
  // Drops notifications not yet sent and waits for the one being sent.
  ~FreedesktopNotifier() override;

  void notify(const QString& summary, const QString& body, const QString& kind) override;

  // The bus address this notifier sends to ("" when there is none).
  const QString& busAddress() const { return address_; }

  static constexpr int kCallTimeoutMs = 5000;
  static constexpr int kMaxLineLength = 120;
  // The icon named in every bubble: the application's icon in the desktop's icon theme.
  static QString iconName() { return QStringLiteral("io.zorvane.Zorvane"); }

  // The session bus address from the environment, as described above ("" when there is none).
  static QString sessionBusAddress();
  // Each line of `text` cut to `kMaxLineLength` characters, the cut marked with "…".
  static QString cutLines(const QString& text);

 private:
  struct Queue;

  QString address_;
  QString connectionName_;
  std::shared_ptr<Queue> queue_;
  QThreadPool pool_;
};

}  // namespace zorvane::integrations
