#pragma once

// A desktop notification: one summary line and a short body, handed to the desktop's
// notification service. Sending never blocks the caller and never fails loudly: a desktop
// without such a service simply shows nothing. A notification of a kind replaces the bubble
// the previous one of that kind left, so bubbles of one kind never stack.

#include <QString>

#include <memory>

namespace zorvane::integrations {

class DesktopNotifier {
 public:
  virtual ~DesktopNotifier() = default;

  // Queues one notification of `kind` (a short fixed name, such as "alerts") and returns at once.
  virtual void notify(const QString& summary, const QString& body, const QString& kind) = 0;
};

// The notifier of this platform: the freedesktop notification service on the session bus where
// the build has D-Bus, otherwise one that shows nothing.
std::shared_ptr<DesktopNotifier> platformDesktopNotifier();

}  // namespace zorvane::integrations
