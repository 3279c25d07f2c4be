#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace zorvane::cli {

// `zorvane-cli render ...`: draws screens of the application off screen. `args` are the
// arguments after "render"; the help goes to `out`, every error to `err`. Returns the process
// exit code.
int runRenderCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace zorvane::cli
