#pragma once

// A desktop notification: one summary line and a short body, handed to the desktop's
// notification service. Sending never blocks the caller and never fails loudly: a desktop
// without such a service simply shows nothing.

#include <QString>

#include <memory>

namespace zorvane::integrations {

class DesktopNotifier {
 public:
  virtual ~DesktopNotifier() = default;

  // Queues one notification and returns at once.
  virtual void notify(const QString& summary, const QString& body) = 0;
};

// The notifier of this platform: the freedesktop notification service on the session bus where
// the build has D-Bus, otherwise one that shows nothing.
std::shared_ptr<DesktopNotifier> platformDesktopNotifier();

}  // namespace zorvane::integrations
