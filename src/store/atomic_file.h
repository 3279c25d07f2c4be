#pragma once

// Replacing a file's content so that a reader sees the old or the new content, never a mix.

#include <string>

namespace zorvane::store {

// How writeFileAtomically treats a symbolic link at the target. Replacing the file a link leads
// to would let a link planted in the project folder overwrite any file the user can write.
struct AtomicWriteOptions {
  // A link at the target is followed when the file it leads to lies inside this folder (the
  // project folder), and a link at a folder above it only when the path still leads inside;
  // empty: only as `followLink` allows.
  std::string linksWithin{};
  // The user named the target path themselves (a file chosen in a dialog or on the command
  // line): a link there is followed wherever it leads.
  bool followLink = false;
};

// Writes `bytes`, creating missing parent directories. Atomic: a temporary file in the same
// folder is written, flushed and renamed over the target, so a failure leaves the previous file
// untouched. I/O failures throw ReportError of kind
// FileSystem with the platform's error text and the path. An existing file keeps its permission
// bits (the temporary file is created with them); a new file is created 0600, readable by its
// owner only. A target that exists but is not a regular file (after following symbolic links)
// is refused. A symbolic link at the target is kept and the file it leads to replaced only as
// `options` allow; otherwise the write is refused with ReportError(FileSystem) naming the path.
// Temporaries of the same target left over a minute ago by an interrupted write are removed
// first.
void writeFileAtomically(const std::string& path, const std::string& bytes,
                         const AtomicWriteOptions& options = {});

}  // namespace zorvane::store
