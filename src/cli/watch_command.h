#pragma once

// `zorvane-cli watch [--root DIR] [--now YYYY-MM-DDTHH:MM:SS] [--interval SECONDS]`

#include <iosfwd>
#include <string>
#include <vector>

namespace zorvane::cli {

// Prints the snapshot as one compact JSON object per line to `out`: at the start and after
// every change of the input files that gives a different snapshot; a failed load prints
// {"error": TEXT} and watching goes on. The files are checked every --interval seconds
// (default 1). Ends with exit code 0 on SIGINT, SIGTERM or SIGHUP (which the calling thread and
// the threads it starts keep blocked meanwhile); 1 when `out` fails; 2 for bad arguments.
int runWatchCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace zorvane::cli
