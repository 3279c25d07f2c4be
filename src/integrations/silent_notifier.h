#pragma once

// The notifier of a platform without a notification service this program can reach: it shows
// nothing.

#include "integrations/desktop_notifier.h"

namespace zorvane::integrations {

class SilentNotifier : public DesktopNotifier {
 public:
  void notify(const QString&, const QString&, const QString&) override {}
};

}  // namespace zorvane::integrations
