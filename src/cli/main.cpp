// zorvane-cli: Zorvane without a window.

#include "cli/export_command.h"
#include "cli/render_command.h"
#include "cli/snapshot_command.h"

#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr const char* _usage =
    "usage: zorvane-cli <command> [arguments]\n"
    "\n"
    "commands:\n"
    "  snapshot [--root DIR] [--now YYYY-MM-DDTHH:MM:SS]\n"
    "      Loads the project folder and prints the snapshot with every derived view as one\n"
    "      JSON object. Without --root the folder is KOVEX_BASE, else ~/kovex. --now fixes the\n"
    "      clock (local time). Exit 0 on success, 1 when the folder cannot be loaded.\n"
    "  render ...\n"
    "      Draws screens of the application off screen.\n"
    "  help\n"
    "      Shows this text.\n";

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    std::cerr << _usage;
    return 2;
  }
  const std::string command = args.front();
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (command == "--help" || command == "-h" || command == "help") {
    std::cout << _usage;
    return 0;
  }
  if (command == "snapshot") {
    return zorvane::cli::runSnapshotCommand(rest, std::cout, std::cerr);
  }
  if (command == "export") {
    return zorvane::cli::runExportCommand(rest, std::cout, std::cerr);
  }
  if (command == "render") {
    return zorvane::cli::runRenderCommand(rest);
  }
  std::cerr << "zorvane-cli: unknown command " << command << "\n\n" << _usage;
  return 2;
}
