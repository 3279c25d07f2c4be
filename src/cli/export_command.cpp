/*
 * Parses the export options, checks the table name against the named tables, loads the project
 * folder once with a clock fixed at --now or the system's, and turns the chosen table into CSV
 * text or workbook bytes. The options helper calls `take` for each option; any text `take` returns
 * becomes a usage error. The bytes go to --out through an atomic write, or else straight to `out`.
 * Load and write failures are caught and exit 1, while argument problems exit with the helper's
 * code or 2.
 */
#include "cli/export_command.h"
#include "cli/command_options.h"

#include "cli/snapshot_command.h"
#include "screens/desktop/named_tables.h"
#include "screens/page/qt_text.h"
#include "screens/table/table_workbook.h"
#include "snapshot/dashboard_snapshot.h"
#include "snapshot/snapshot_loader.h"
#include "store/json_file.h"
#include "store/stock_report_repository.h"

#include <exception>
#include <optional>
#include <ostream>

namespace zorvane::cli {

namespace {

const CommandOptions _exportOptions("export",
                                    "usage: zorvane-cli export [--root DIR] --table NAME [--format csv|xlsx] "
                                    "[--now YYYY-MM-DDTHH:MM:SS] [--out FILE]\n",
                                    CommandOptions::Form::named, {"--root", "--table", "--format", "--now", "--out"},
                                    true);

// Prints the valid names on one line after "tables:", each preceded by a space; used after the
// help and after a missing or unknown --table.
void _listTables(std::ostream& stream) {
  stream << "tables:";
  for (const QString& name : screens::NamedTables::names()) {
    stream << ' ' << name.toStdString();
  }
  stream << "\n";
}

}  // namespace

int runExportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::optional<std::string> root;
  std::optional<std::string> table;
  std::optional<std::string> target;
  std::string format = "csv";
  std::optional<store::TimePoint> now;
  const auto take = [&](const std::string& name,
                        const std::string& value) -> std::optional<std::string> {
    if (name == "--root") {
      root = value;
    } else if (name == "--table") {
      table = value;
    } else if (name == "--out") {
      target = value;
    } else if (name == "--format") {
      if (value != "csv" && value != "xlsx") {
        return "--format expects csv or xlsx, got " + value;
      }
      format = value;
    } else {
      // The option list has only five names, so anything reaching here is --now; the helper stores
      // the parsed time in `now` or returns the error text.
      return _takeNowArgument(value, now);
    }
    return std::nullopt;
  };
  if (const auto code = _exportOptions.read(args, take, out, err)) {
    // The help names the tables as well.
    if (*code == 0) {
      _listTables(out);
    }
    return *code;
  }
  if (!table) {
    const int code = _exportOptions.usageError(err, "--table is required");
    _listTables(err);
    return code;
  }
  // The name is checked before any load, so a typo costs no file reading and exits 2 with the list
  // of names.
  if (!screens::NamedTables::names().contains(screens::toQString(*table))) {
    _exportOptions.error(err, "unknown table " + *table);
    _listTables(err);
    return 2;
  }
  // An empty --out value is refused as a usage error instead of being used as a file name.
  if (target && target->empty()) {
    return _exportOptions.usageError(err, "--out needs a file name");
  }
  if (format == "xlsx" && !target) {
    // A workbook is binary: it goes to a file, never to the terminal.
    return _exportOptions.usageError(err, "--format xlsx needs --out FILE.xlsx");
  }

  const store::Clock clock = _commandClock(now);
  std::string bytes;
  try {
    const snapshot::SnapshotLoader loader(root);
    const auto snapshot = loader.load(clock);
    // The name passed the check above, so the lookup is expected to find the table; the
    // dereference relies on that check.
    const screens::table::TableText text = *screens::NamedTables::byName(*table, *snapshot);
    bytes = format == "xlsx" ? screens::table::TableWorkbook::bytes(text) : text.csv().toStdString();
    if (target) {
      // The user named the file: a link there is theirs to follow.
      store::writeFileAtomically(*target, bytes, {.followLink = true});
      return 0;
    }
  } catch (const std::exception& error) {
    err << error.what() << "\n";
    return 1;
  }
  // Reached only without --out, since a write to a file returns inside the try; a failed stream,
  // such as a closed pipe, turns into exit 1.
  out.write(bytes.data(), std::streamsize(bytes.size()));
  out.flush();
  return out ? 0 : 1;
}

}  // namespace zorvane::cli
