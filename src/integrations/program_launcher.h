#pragma once

#include "integrations/launch_command.h"

#include <QString>

#include <functional>

namespace zorvane::integrations {

// Starts a program without waiting for it. Returns the empty text when it was started, else the
// reason it could not be started.
using ProgramLauncher = std::function<QString(const LaunchCommand& command)>;

// The real launcher: QProcess::startDetached with the program and argument list as given.
QString startDetachedProgram(const LaunchCommand& command);

}  // namespace zorvane::integrations
