#pragma once

// `zorvane-cli export [--root DIR] --table NAME [--format csv|xlsx] [--now YYYY-MM-DDTHH:MM:SS]
// [--out FILE]`

#include <iosfwd>
#include <string>
#include <vector>

namespace zorvane::cli {

// Loads the project folder and writes one table of rows as CSV (UTF-8 with a byte-order mark,
// CRLF line ends, the heading line first; the default) or as an Excel workbook (--format xlsx),
// the same cells the window shows in that table. With --out the file is written atomically and
// nothing goes to `out`; without it the CSV goes to `out` (a workbook needs --out). Exit code 0 on success; 1 when the load or the write fails (the reason on `err`); 2 for
// bad arguments, an unknown table name included (the valid names are listed on `err`).
int runExportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace zorvane::cli
