#pragma once

// The desktop's command for showing a folder in the file browser: `open PATH` on macOS,
// `xdg-open PATH` elsewhere. Started directly, never through a shell.

#include "integrations/launch_command.h"

#include <QString>

namespace zorvane::shell {

inline integrations::LaunchCommand folderOpenCommand(const QString& path,
                                                     bool onMacOS = integrations::kOnMacOS) {
  return {onMacOS ? QStringLiteral("open") : QStringLiteral("xdg-open"), {path}};
}

}  // namespace zorvane::shell
