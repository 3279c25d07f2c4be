#include "integrations/silent_notifier.h"

namespace zorvane::integrations {

// Where the build has no D-Bus, desktop notifications are silent.
std::shared_ptr<DesktopNotifier> platformDesktopNotifier() {
  return std::make_shared<SilentNotifier>();
}

}  // namespace zorvane::integrations
