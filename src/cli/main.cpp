// zorvane-cli: Zorvane without a window.

#include "cli/backups_command.h"
#include "cli/export_command.h"
#include "cli/render_command.h"
#include "cli/restore_command.h"
#include "cli/snapshot_command.h"
#include "cli/watch_command.h"

#include <iostream>
#include <string>
#include <vector>

namespace {

// Printed to standard output with exit 0 for help, and to standard error with exit 2 when no
// command or an unknown one is given; each command prints its own usage line for its own option
// errors.
constexpr const char* _usage =
    "usage: zorvane-cli <command> [arguments]\n"
    "\n"
    "commands:\n"
    "  snapshot [--root DIR] [--now YYYY-MM-DDTHH:MM:SS]\n"
    "      Loads the project folder and prints the snapshot with every derived view as one\n"
    "      JSON object. Without --root the folder is KOVEX_BASE, else ~/kovex. --now fixes the\n"
    "      clock (local time). Exit 0 on success, 1 when the folder cannot be loaded.\n"
    "  watch [--root DIR] [--now YYYY-MM-DDTHH:MM:SS] [--interval SECONDS]\n"
    "      Prints the snapshot as one compact JSON object per line, at the start and after\n"
    "      every change of the input files that gives a different snapshot; a failed load\n"
    "      prints {\"error\": TEXT}. Checks the files every --interval seconds (default 1);\n"
    "      ends with exit 0 on SIGINT, SIGTERM or SIGHUP.\n"
    "  export [--root DIR] --table NAME [--now YYYY-MM-DDTHH:MM:SS] [--out FILE.csv]\n"
    "      Writes one table of rows as CSV with the texts the window shows (UTF-8 with a\n"
    "      byte-order mark, CRLF line ends); without --out to standard output. Tables: shadow,\n"
    "      positions, alerts, alert-rules, sell-advice, watchlist, periods, layers,\n"
    "      entry-groups, skill, records, factors, steps.\n"
    "      An unknown table name lists the valid ones and exits 2.\n"
    "  backups [--root DIR]\n"
    "      Lists the kept copies of the own files (manual_positions.json, user_accounts.json,\n"
    "      alert_rules.json) as one JSON array, file by file, newest first: the last good copy,\n"
    "      the automatic copies made before each rewrite and the files a restore moved aside.\n"
    "  restore [--root DIR] --file positions|accounts|rules --copy PATH\n"
    "      Puts one of the listed copies in the place of the file; the current file is moved\n"
    "      aside first. A copy that is not listed is refused with exit 2.\n"
    "  render ...\n"
    "      Draws screens of the application off screen.\n"
    "  help\n"
    "      Shows this text.\n";

}  // namespace

int main(int argc, char** argv) {
  // argv[0], the program path, is dropped, so `args` holds only what the user typed.
  std::vector<std::string> args(argv + 1, argv + argc);
  // A run with no command at all is a usage error.
  if (args.empty()) {
    std::cerr << _usage;
    return 2;
  }
  const std::string command = args.front();
  // The command word is removed before dispatch, so "export --table shadow" hands {"--table",
  // "shadow"} to the export command.
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  // Help is recognised only as the first word; a later "-h" is left to the command's own option
  // reader.
  if (command == "--help" || command == "-h" || command == "help") {
    std::cout << _usage;
    return 0;
  }
  // Each command writes to the process streams, and its return value becomes the process exit
  // code.
  if (command == "snapshot") {
    return zorvane::cli::runSnapshotCommand(rest, std::cout, std::cerr);
  }
  if (command == "watch") {
    return zorvane::cli::runWatchCommand(rest, std::cout, std::cerr);
  }
  if (command == "export") {
    return zorvane::cli::runExportCommand(rest, std::cout, std::cerr);
  }
  if (command == "backups") {
    return zorvane::cli::runBackupsCommand(rest, std::cout, std::cerr);
  }
  if (command == "restore") {
    return zorvane::cli::runRestoreCommand(rest, std::cout, std::cerr);
  }
  if (command == "render") {
    return zorvane::cli::runRenderCommand(rest, std::cout, std::cerr);
  }
  // Any other word lands here: it is named, a blank line follows, then the full usage, with exit 2
  // like the other argument errors.
  std::cerr << "zorvane-cli: unknown command " << command << "\n\n" << _usage;
  return 2;
}
