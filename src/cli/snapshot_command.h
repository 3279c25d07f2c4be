#pragma once

// `zorvane-cli snapshot --root DIR [--now YYYY-MM-DDTHH:MM:SS]`

#include "store/clock.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvane::cli {

// Loads the project folder and prints the snapshot document to `out`. Exit code 0 on success;
// 1 when the load fails (the error's text on `err`, nothing on `out`); 2 for bad arguments.
// Without --root the folder is resolved like the program does (KOVEX_BASE, then the default).
int runSnapshotCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// A local date-time "YYYY-MM-DDTHH:MM:SS" (the process's time zone); none when malformed or
// out of range.
std::optional<store::TimePoint> _parseNowArgument(std::string_view text);

// Takes the value of --now into `now`; the usage error's message when it is not a local time.
std::optional<std::string> _takeNowArgument(const std::string& value, std::optional<store::TimePoint>& now);

// The clock of a command: fixed at --now when given, else the system's.
store::Clock _commandClock(const std::optional<store::TimePoint>& now);

}  // namespace zorvane::cli
