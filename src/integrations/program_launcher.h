#pragma once

#include "integrations/failure_text.h"
#include "integrations/launch_command.h"

#include <QString>

#include <functional>

namespace zorvane::integrations {

// Starts a program without waiting for it. Returns the empty failure when it was started, else
// why it could not be started (a short Chinese text, the system's text as its detail).
using ProgramLauncher = std::function<FailureText(const LaunchCommand& command)>;

// The real launcher. A program is started by name only: the name may not contain "/" and is
// looked up in the absolute entries of the search path (PATH); the program found there is started directly with the
// argument list as given (QProcess::startDetached, never a shell). The program is never this
// program's child, also while it reaps orphans (see ChildSubreaper).
FailureText startDetachedProgram(const LaunchCommand& command);

// The text for a program name that carries a path.
QString programPathRefusedText(const QString& program);

}  // namespace zorvane::integrations
