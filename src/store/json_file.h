#pragma once

// Reading and writing whole JSON files.

#include "store/json_values.h"

#include <cstdint>
#include <string>

namespace zorvane::store {

// Encodes with a two-blank indent, keys in insertion order, reals by their text form,
// "{}" / "[]" for empty containers, no trailing line break. Throws std::invalid_argument on
// non-finite numbers.
std::string encodeJson(const Json& value);

// How writeFileAtomically treats a symbolic link at the target. Replacing the file a link leads
// to would let a link planted in the project folder overwrite any file the user can write.
struct AtomicWriteOptions {
  // A link at the target is followed when the file it leads to lies inside this folder (the
  // project folder); empty: only as `followLink` allows.
  std::string linksWithin{};
  // The user named the target path themselves (a file chosen in a dialog or on the command
  // line): a link there is followed wherever it leads.
  bool followLink = false;
};

// Writes `value` encoded as above, creating missing parent directories. Atomic: a temporary
// file in the same folder is written, flushed and renamed over the target, so a failure leaves
// the previous file untouched. The value is encoded before anything is touched, so a non-finite
// number fails without creating directories or files. I/O failures throw ReportError of kind
// FileSystem with the platform's error text and the path. An existing file keeps its permission
// bits (the temporary file is created with them); a new file is created 0600, readable by its
// owner only. A target that exists but is not a regular file (after following symbolic links)
// is refused. A symbolic link at the target is kept and the file it leads to replaced only as
// `options` allow; otherwise the write is refused with ReportError(FileSystem) naming the path.
// Temporaries of the same target left over a minute ago by an interrupted write are removed
// first.
void writeJsonFile(const std::string& path, const Json& value,
                   const AtomicWriteOptions& options = {});

// Writes raw bytes atomically, the same way.
void writeFileAtomically(const std::string& path, const std::string& bytes,
                         const AtomicWriteOptions& options = {});

// The largest file readJsonFile reads. The decoded document takes several times the file's size,
// and no report of the pipeline comes near this.
inline constexpr std::uint64_t kMaxJsonFileBytes = 64ull * 1024 * 1024;

// Whole file as UTF-8, decoded as one JSON document. Throws ReportError of kind Format (with
// the path and the decoder's reason, quoting at most a short excerpt of the input) on invalid
// UTF-8 or JSON (a zero-byte file included), and ReportError of kind FileSystem with the
// platform's error text when the file cannot be read, is not a regular file, or does not fit
// in memory; a file larger than kMaxJsonFileBytes is refused before it is read, with its size. Lenient where the data is still readable: a lone surrogate escape reads as U+FFFD,
// a real beyond the doubles as ±Infinity, and an integer beyond 64 bits as the text of its
// digits (so its text form stays exact and its number is the nearest double). Time and memory
// are linear in the input, however many members an object has.
Json readJsonFile(const std::string& path);

// Bytes received from elsewhere (a server's reply), decoded by the same rules as readJsonFile;
// `source` takes the place of the path in errors.
Json decodeJson(std::string bytes, const std::string& source);

// Reads a JSON document that should hold an object. No file at the path (or a directory there):
// an empty object when `optional`, otherwise ReportError(FileSystem, "未找到报告文件", path).
// Decoding and read failures as readJsonFile, also for optional files. A top level that is not
// an object gives an empty object.
Json _readJsonObject(const std::string& path, bool optional = false);

// Compact single-line JSON with the same number and text forms as encodeJson; used for the text
// form of arrays and objects. Throws on non-finite numbers.
std::string _encodeJsonCompact(const Json& value);

}  // namespace zorvane::store
