#pragma once

#include <QString>
#include <QStringList>

namespace zorvane::integrations {

// A program and its arguments, started directly (never through a shell).
struct LaunchCommand {
  QString program;
  QStringList arguments;

  bool operator==(const LaunchCommand&) const = default;
};

#ifdef Q_OS_MACOS
inline constexpr bool kOnMacOS = true;
#else
inline constexpr bool kOnMacOS = false;
#endif

// How the trading client named `appName` is started: on macOS `open -a NAME`; elsewhere there is
// no such command, so the name itself is started as a program.
LaunchCommand tonghuashunLaunchCommand(const QString& appName, bool onMacOS = kOnMacOS);

}  // namespace zorvane::integrations
