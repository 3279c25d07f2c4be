#include "cli/export_command.h"
#include "cli/command_options.h"

#include "cli/snapshot_command.h"
#include "screens/table/table_texts.h"
#include "screens/table/table_workbook.h"
#include "snapshot/dashboard_snapshot.h"
#include "snapshot/snapshot_loader.h"
#include "store/json_file.h"

#include <exception>
#include <optional>
#include <ostream>

namespace zorvane::cli {

namespace {

constexpr const char* _exportUsage =
    "usage: zorvane-cli export [--root DIR] --table NAME [--format csv|xlsx] "
    "[--now YYYY-MM-DDTHH:MM:SS] [--out FILE]\n";

void _exportUsageError(std::ostream& err, const std::string& message) {
  err << "zorvane-cli export: " << message << "\n" << _exportUsage;
}

void _listTables(std::ostream& err) {
  err << "tables:";
  for (const QString& name : screens::table::TableTexts::names()) {
    err << ' ' << name.toStdString();
  }
  err << "\n";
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
      now = _parseNowArgument(value);
      if (!now) {
        return "--now expects a local time YYYY-MM-DDTHH:MM:SS, got " + value;
      }
    }
    return std::nullopt;
  };
  if (const auto error = _readOptions(args, {"--root", "--table", "--format", "--now", "--out"}, take)) {
    _exportUsageError(err, *error);
    return 2;
  }
  if (!table) {
    _exportUsageError(err, "--table is required");
    _listTables(err);
    return 2;
  }
  if (!screens::table::TableTexts::names().contains(QString::fromStdString(*table))) {
    err << "zorvane-cli export: unknown table " << *table << "\n";
    _listTables(err);
    return 2;
  }
  if (target && target->empty()) {
    _exportUsageError(err, "--out needs a file name");
    return 2;
  }
  if (format == "xlsx" && !target) {
    // A workbook is binary: it goes to a file, never to the terminal.
    _exportUsageError(err, "--format xlsx needs --out FILE.xlsx");
    return 2;
  }

  const store::Clock clock = _commandClock(now);
  std::string bytes;
  try {
    const snapshot::SnapshotLoader loader(root);
    const auto snapshot = loader.load(clock);
    const screens::table::TableText text = *screens::table::TableTexts::byName(*table, *snapshot);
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
  out.write(bytes.data(), std::streamsize(bytes.size()));
  out.flush();
  return out ? 0 : 1;
}

}  // namespace zorvane::cli
