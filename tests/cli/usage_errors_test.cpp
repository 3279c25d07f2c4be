// What `zorvane-cli` says about arguments it cannot use: the whole text on each stream and the
// exit code, for every command, as the program itself prints them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Declared here so that posix_spawn can hand the test's own environment variables to the spawned
// program as its last argument.
extern char** environ;

namespace zorvane::cli {
namespace {

namespace fs = std::filesystem;

// What one run of the program gave: its exit status and the whole text of each stream.
struct Outcome {
  // Stays -1 when the spawn fails or when the child ends without a normal exit, for example when a
  // signal kills it. A real exit status is never negative, so -1 cannot match any expected code.
  int code = -1;
  std::string out;
  std::string err;
};

// Reads the file as raw bytes so the texts compare exactly. When the file cannot be opened,
// nothing is copied and the result is empty text.
std::string _readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs zorvane-cli with `args`, its two streams going to files of their own.
Outcome _runCli(const std::vector<std::string>& args) {
  // The path is fixed when the test is built, from the binary folder's macro. The function is
  // static so the path is built only once, and its c_str stays valid for argv and for posix_spawn.
  static const std::string program = ZORVANE_BINARY_DIR "/src/zorvane-cli";
  // The folder is named after the process id, so separate test processes never share files. Calls
  // within one process reuse the same folder one after another, which works because each call
  // empties it or removes it.
  const fs::path folder = fs::temp_directory_path() / ("zorvane-cli-usage-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const fs::path out = folder / "out";
  const fs::path err = folder / "err";
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  // The child's standard output and error are opened in place of the inherited descriptors before
  // the program starts. O_TRUNC makes sure no text from an earlier run stays in the file.
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // argv[0] is the program path itself. The const_cast is needed only because posix_spawn takes
  // char* const[]. The strings live in program and args, and both outlive the call.
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  // posix_spawn reads argv up to this null pointer. Without it the argument list would have no
  // end.
  argv.push_back(nullptr);
  Outcome outcome;
  pid_t pid = 0;
  // A zero return means the child was started. On any other return, code keeps -1 and the file
  // texts are read as they are.
  if (posix_spawn(&pid, program.c_str(), &files, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    // WEXITSTATUS means something only when WIFEXITED is true, so a child that dies from a signal
    // reports -1.
    outcome.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Destroyed only after the spawn, which is the step that uses the file actions.
  posix_spawn_file_actions_destroy(&files);
  outcome.out = _readAll(out);
  outcome.err = _readAll(err);
  // Removing the folder leaves nothing behind in the temporary directory. The next call then
  // creates it again.
  fs::remove_all(folder);
  return outcome;
}

// The full help text. The program prints it to standard output with exit 0 when help is asked for.
// With no command, it goes to standard error with exit 2. For an unknown command, it goes to
// standard error after a message line and an empty line.
const std::string kUsage =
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
// Each command's usage line, printed after that command's error message.
const std::string kSnapshotUsage = "usage: zorvane-cli snapshot [--root DIR] [--now YYYY-MM-DDTHH:MM:SS]\n";
const std::string kWatchUsage =
    "usage: zorvane-cli watch [--root DIR] [--now YYYY-MM-DDTHH:MM:SS] [--interval SECONDS]\n";
const std::string kExportUsage =
    "usage: zorvane-cli export [--root DIR] --table NAME [--format csv|xlsx] "
    "[--now YYYY-MM-DDTHH:MM:SS] [--out FILE]\n";
// The export table names on one line, separated by spaces. This line follows export's help, its
// missing-table error and its unknown-table error.
const std::string kTables =
    "tables: shadow positions alerts alert-rules sell-advice watchlist periods layers entry-groups skill records "
    "factors steps\n";
// The render usage spans several lines. Its help cases expect it alone on standard output.
const std::string kRenderUsage =
    "usage: zorvane-cli render --root DIR --page PAGE --out FILE.png [--now YYYY-MM-DDTHH:MM:SS] "
    "[--width W] [--sort HEADING]...\n"
    "  PAGE: dashboard, shadow, alerts, history, status, account or settings\n"
    "  --sort clicks that heading in every sortable table of the page (once per --sort).\n"
    "  Draws the window body for the page (top navigation and the whole page height) to a PNG,\n"
    "  without a display. W is at least 1280 (default 1280).\n";

const std::string kBackupsUsage = "usage: zorvane-cli backups [--root DIR]\n";
const std::string kRestoreUsage =
    "usage: zorvane-cli restore [--root DIR] --file positions|accounts|rules --copy PATH\n";

// An error for one command is "zorvane-cli COMMAND: MESSAGE", a line end, then that command's
// usage. For example, _backupsError("--root needs a value") gives "zorvane-cli backups: --root
// needs a value\n" followed by kBackupsUsage.
std::string _backupsError(const std::string& message) {
  return "zorvane-cli backups: " + message + "\n" + kBackupsUsage;
}
std::string _restoreError(const std::string& message) {
  return "zorvane-cli restore: " + message + "\n" + kRestoreUsage;
}
std::string _snapshotError(const std::string& message) {
  return "zorvane-cli snapshot: " + message + "\n" + kSnapshotUsage;
}
std::string _watchError(const std::string& message) {
  return "zorvane-cli watch: " + message + "\n" + kWatchUsage;
}
// The unknown-table case does not use this helper. Its expected text is the message followed only
// by kTables, without the usage line.
std::string _exportError(const std::string& message) {
  return "zorvane-cli export: " + message + "\n" + kExportUsage;
}
std::string _renderError(const std::string& message) {
  return "zorvane-cli render: " + message + "\n" + kRenderUsage;
}

// Every case runs the built program as a child process. So the test checks the exact bytes on each
// stream and the real exit status, not a function's return value.
TEST(UsageErrorsTest, EachCommandSaysWhatItCannotUseAndExitsTwo) {
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string out;
    std::string err;
  };
  // The shared start of every --now error; the rejected value follows it. With "--now=" the value
  // is empty, so the expected message is this prefix alone.
  const std::string now = "--now expects a local time YYYY-MM-DDTHH:MM:SS, got ";
  // Only help requests exit 0, and they print to standard output. Every other case expects empty
  // standard output and exit 2. Render reads arguments as FLAG VALUE pairs, so in "--root --help"
  // the --help is taken as the value of --root, and the error that follows is about --page.
  const Case cases[] = {
      // The program itself.
      {{}, 2, "", kUsage},
      {{"help"}, 0, kUsage, ""},
      {{"--help"}, 0, kUsage, ""},
      {{"-h"}, 0, kUsage, ""},
      {{"frobnicate"}, 2, "", "zorvane-cli: unknown command frobnicate\n\n" + kUsage},
      // snapshot: "--name VALUE" or "--name=VALUE".
      {{"snapshot", "--root"}, 2, "", _snapshotError("--root needs a value")},
      {{"snapshot", "--now"}, 2, "", _snapshotError("--now needs a value")},
      {{"snapshot", "--frobnicate"}, 2, "", _snapshotError("unknown argument --frobnicate")},
      {{"snapshot", "--frob=1", "--root"}, 2, "", _snapshotError("unknown argument --frob=1")},
      {{"snapshot", "stray"}, 2, "", _snapshotError("unknown argument stray")},
      {{"snapshot", "--help"}, 2, "", _snapshotError("unknown argument --help")},
      {{"snapshot", "--now", "2026-02-30T10:00:00"}, 2, "", _snapshotError(now + "2026-02-30T10:00:00")},
      {{"snapshot", "--now=", "--root", "x"}, 2, "", _snapshotError(now)},
      {{"snapshot", "--root", "x", "--frob"}, 2, "", _snapshotError("unknown argument --frob")},
      // watch.
      {{"watch", "--root"}, 2, "", _watchError("--root needs a value")},
      {{"watch", "--bogus"}, 2, "", _watchError("unknown argument --bogus")},
      {{"watch", "--interval", "0"}, 2, "", _watchError("--interval expects seconds from 0.01 to 86400, got 0")},
      {{"watch", "--interval=x"}, 2, "", _watchError("--interval expects seconds from 0.01 to 86400, got x")},
      {{"watch", "--interval", "86401"}, 2, "",
       _watchError("--interval expects seconds from 0.01 to 86400, got 86401")},
      {{"watch", "--now", "2026-13-01T00:00:00"}, 2, "", _watchError(now + "2026-13-01T00:00:00")},
      // export: help names the tables; the table's name is checked after the arguments are read.
      {{"export", "--help"}, 0, kExportUsage + kTables, ""},
      {{"export", "--table", "shadow", "-h"}, 0, kExportUsage + kTables, ""},
      {{"export"}, 2, "", _exportError("--table is required") + kTables},
      {{"export", "--root", "x"}, 2, "", _exportError("--table is required") + kTables},
      {{"export", "--table", "holdings"}, 2, "", "zorvane-cli export: unknown table holdings\n" + kTables},
      {{"export", "--table"}, 2, "", _exportError("--table needs a value")},
      {{"export", "--bogus", "--table", "holdings"}, 2, "", _exportError("unknown argument --bogus")},
      {{"export", "--table", "holdings", "--format", "xls"}, 2, "",
       _exportError("--format expects csv or xlsx, got xls")},
      {{"export", "--table=shadow", "--out="}, 2, "", _exportError("--out needs a file name")},
      {{"export", "--table", "shadow", "--format", "xlsx"}, 2, "",
       _exportError("--format xlsx needs --out FILE.xlsx")},
      {{"export", "--table", "shadow", "--now", "today"}, 2, "", _exportError(now + "today")},
      // backups and restore.
      {{"backups", "--root"}, 2, "", _backupsError("--root needs a value")},
      {{"backups", "--file", "positions"}, 2, "", _backupsError("unknown argument --file")},
      {{"restore"}, 2, "", _restoreError("--file is required")},
      {{"restore", "--file", "positions"}, 2, "", _restoreError("--copy is required")},
      {{"restore", "--file", "notes", "--copy", "x"}, 2, "",
       _restoreError("--file expects one of positions, accounts, rules, got notes")},
      {{"restore", "--file=accounts", "--copy"}, 2, "", _restoreError("--copy needs a value")},
      // render: FLAG VALUE pairs; help on standard output.
      {{"render", "--help"}, 0, kRenderUsage, ""},
      {{"render", "-h"}, 0, kRenderUsage, ""},
      {{"render", "--root", "x", "-h"}, 0, kRenderUsage, ""},
      {{"render"}, 2, "", _renderError("--root is required")},
      {{"render", "--root"}, 2, "", _renderError("missing value after --root")},
      {{"render", "--bogus"}, 2, "", _renderError("missing value after --bogus")},
      {{"render", "--bogus", "x"}, 2, "", _renderError("unknown argument --bogus")},
      {{"render", "--root=x", "--page", "shadow"}, 2, "", _renderError("unknown argument --root=x")},
      {{"render", "--root", "--help"}, 2, "", _renderError("--page is required")},
      {{"render", "--page", "nope"}, 2, "", _renderError("unknown page nope")},
      {{"render", "--now", "2026-02-30T10:00:00"}, 2, "",
       _renderError("--now must be YYYY-MM-DDTHH:MM:SS, got 2026-02-30T10:00:00")},
      {{"render", "--width", "0"}, 2, "", _renderError("--width must be a whole number of pixels, got 0")},
      {{"render", "--width", "12px"}, 2, "", _renderError("--width must be a whole number of pixels, got 12px")},
      {{"render", "--width", ""}, 2, "", _renderError("--width must be a whole number of pixels, got ")},
      {{"render", "--width", "8001"}, 2, "", _renderError("--width must be a whole number of pixels, got 8001")},
      {{"render", "--page", "shadow", "--out", "x.png"}, 2, "", _renderError("--root is required")},
      {{"render", "--root", "x", "--out", "x.png"}, 2, "", _renderError("--page is required")},
      {{"render", "--root", "x", "--page", "shadow"}, 2, "", _renderError("--out is required")},
      {{"render", "--root", "x", "--page", "shadow", "--out", ""}, 2, "", _renderError("--out is required")},
  };
  // The cases run one after another, which is required because every run in this process uses the
  // same temporary folder.
  for (const Case& c : cases) {
    std::string name;
    // Each argument is quoted in the failure label, so an empty argument shows as '' and the case
    // that failed can be told apart.
    for (const std::string& arg : c.args) name += " '" + arg + "'";
    const Outcome outcome = _runCli(c.args);
    EXPECT_EQ(outcome.code, c.code) << name;
    EXPECT_EQ(outcome.out, c.out) << name;
    // Both streams are compared as whole texts. A missing or extra line end, or text on the wrong
    // stream, fails the case.
    EXPECT_EQ(outcome.err, c.err) << name;
  }
}

}  // namespace
}  // namespace zorvane::cli
