/*
 * Implements the backups subcommand: it reads --root, opens the repository at that root and prints
 * the kept copies of every own file as one JSON array on the output stream.
 */
#include "cli/backups_command.h"

#include "cli/command_options.h"
#include "store/own_file.h"
#include "store/own_file_backups.h"
#include "store/stock_report_repository.h"
#include "store/text_formats.h"

#include <exception>
#include <optional>
#include <ostream>

namespace zorvane::cli {

namespace {

// Only --root is known and help is not offered, so "--help" is refused as an unknown argument with
// exit code 2.
const CommandOptions _backupsOptions("backups", "usage: zorvane-cli backups [--root DIR]\n",
                                     CommandOptions::Form::named, {"--root"});

}  // namespace

store::Json backupCopyJson(const store::BackupCopy& copy) {
  store::Json entry = store::Json::object();
  entry["file"] = copy.fileKind;
  entry["kind"] = std::string(store::BackupCopy::kindName(copy.kind));
  entry["path"] = copy.path;
  entry["time"] = store::isoTimeText(copy.time);
  entry["size"] = copy.size;
  entry["summary"] = copy.summary;
  entry["decodes"] = copy.decodes;
  return entry;
}

int runBackupsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::optional<std::string> root;
  const auto take = [&](const std::string&, const std::string& value) -> std::optional<std::string> {
    // A repeated --root keeps the last value; without one, the repository is built from an empty
    // optional.
    root = value;
    return std::nullopt;
  };
  if (const auto code = _backupsOptions.read(args, take, out, err)) {
    return *code;
  }
  const store::StockReportRepository repository(root);
  const store::OwnFileBackups backups(repository.layout());
  store::Json list = store::Json::array();
  for (const store::OwnFile& file : store::ownFiles()) {
    for (const store::BackupCopy& copy : backups.copies(file)) list.push_back(backupCopyJson(copy));
  }
  // Indent of two spaces, non-ASCII text written as is, and invalid UTF-8 replaced instead of
  // throwing; no copies at all prints [].
  out << list.dump(2, ' ', false, store::Json::error_handler_t::replace) << "\n";
  out.flush();
  return 0;
}

}  // namespace zorvane::cli
