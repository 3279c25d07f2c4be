#pragma once

#include <string>
#include <vector>

namespace zorvane::cli {

// `zorvane-cli render ...`: draws screens of the application off screen. `args` are the
// arguments after "render". Returns the process exit code.
int runRenderCommand(const std::vector<std::string>& args);

}  // namespace zorvane::cli
