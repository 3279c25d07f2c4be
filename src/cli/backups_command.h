#pragma once

// `zorvane-cli backups [--root DIR]`

#include "store/backup_copy.h"
#include "store/json_values.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace zorvane::cli {

// {"file", "kind", "path", "time", "size", "summary", "decodes"}: "kind" is "last-good", "auto"
// or "moved-aside", "time" the local ISO time text.
store::Json backupCopyJson(const store::BackupCopy& copy);

// Prints the kept copies of every own file as one JSON array: file by file in the own files'
// order, each file's copies newest first. Exit code 0; 2 for bad arguments.
int runBackupsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace zorvane::cli
