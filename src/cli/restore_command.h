#pragma once

// `zorvane-cli restore [--root DIR] --file positions|accounts|rules --copy PATH`

#include <iosfwd>
#include <string>
#include <vector>

namespace zorvane::cli {

// Puts a kept copy in the place of an own file as the window's restore does: the current file
// is moved aside under backups/auto first, then the copy is written through the locked write.
// Prints "已恢复 FILE：COPY" and, when there was a file, "原文件已移至 PATH". Exit code 0; 1 when
// the file system fails; 2 for bad arguments, an unknown --file, or a --copy that is not one of
// the file's listed copies under the project's backups folder.
int runRestoreCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace zorvane::cli
