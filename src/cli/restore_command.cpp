/*
 * Reads which own file to restore and which kept copy to use, then hands both to the backups
 * store, which moves the current file aside and puts the copy in its place. On success it prints
 * the restored file and, when one existed, where the old file went. A std::invalid_argument from
 * the store counts as a refused argument and exits 2; any other exception exits 1.
 */
#include "cli/restore_command.h"

#include "cli/command_options.h"
#include "store/own_file.h"
#include "store/own_file_backups.h"
#include "store/stock_report_repository.h"

#include <exception>
#include <optional>
#include <ostream>
#include <stdexcept>

namespace zorvane::cli {

namespace {

const CommandOptions _restoreOptions(
    "restore", "usage: zorvane-cli restore [--root DIR] --file positions|accounts|rules --copy PATH\n",
    CommandOptions::Form::named, {"--root", "--file", "--copy"});

}  // namespace

int runRestoreCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::optional<std::string> root;
  const store::OwnFile* file = nullptr;
  std::optional<std::string> copy;
  const auto take = [&](const std::string& name,
                        const std::string& value) -> std::optional<std::string> {
    if (name == "--root") {
      root = value;
    } else if (name == "--copy") {
      copy = value;
    } else {
      // The option list leaves only --file here; its value is looked up among the own files' short
      // names.
      file = store::_ownFileNamed(value);
      if (file == nullptr) {
        std::string known;
        for (const store::OwnFile& own : store::ownFiles()) {
          // Builds a comma-separated list of every own file's short name for the error text, e.g.
          // "a, b" for two files.
          known += (known.empty() ? "" : ", ") + std::string(own.shortName);
        }
        return "--file expects one of " + known + ", got " + value;
      }
    }
    return std::nullopt;
  };
  if (const auto code = _restoreOptions.read(args, take, out, err)) {
    return *code;
  }
  // Both checks come after parsing, since the options may arrive in any order.
  if (file == nullptr) return _restoreOptions.usageError(err, "--file is required");
  if (!copy) return _restoreOptions.usageError(err, "--copy is required");

  // The repository resolves the project folder from --root or its own default, and the store works
  // in that folder's layout.
  const store::StockReportRepository repository(root);
  try {
    const std::string aside =
        store::OwnFileBackups(repository.layout()).restore(*file, *copy, store::systemClock());
    out << "已恢复 " << file->fileName(repository.layout()) << "：" << *copy << "\n";
    // An empty path means there was no current file to move aside.
    if (!aside.empty()) out << "原文件已移至 " << aside << "\n";
  } catch (const std::invalid_argument& refused) {
    _restoreOptions.error(err, refused.what());
    return 2;
  } catch (const std::exception& failure) {
    _restoreOptions.error(err, failure.what());
    return 1;
  }
  return 0;
}

}  // namespace zorvane::cli
