#pragma once

// Reading and writing whole JSON files.

#include "store/atomic_file.h"
#include "store/json_decoding.h"
#include "store/json_encoding.h"
#include "store/json_values.h"

#include <cstdint>
#include <string>

namespace zorvane::store {

// Writes `value` encoded by encodeJson, atomically as writeFileAtomically does. The value is
// encoded before anything is touched, so a non-finite number fails (std::invalid_argument,
// naming the field and the file) without creating directories or files.
void writeJsonFile(const std::string& path, const Json& value,
                   const AtomicWriteOptions& options = {});

// The largest file readJsonFile reads. The decoded document takes several times the file's size,
// and no report of the pipeline comes near this.
inline constexpr std::uint64_t kMaxJsonFileBytes = 64ull * 1024 * 1024;

// The bytes of a regular file, under the same limits and errors as readJsonFile.
std::string _readWholeFile(const std::string& path);

// Whole file decoded by decodeJson's rules, the path naming the source. Throws ReportError of
// kind FileSystem with the platform's error text when the file cannot be read, is not a regular
// file, or does not fit in memory; a file larger than kMaxJsonFileBytes is refused before it is
// read, with its size.
Json readJsonFile(const std::string& path, NumberTexts numbers = NumberTexts::Decoded);

// Reads a JSON document that should hold an object. No file at the path (or a directory there):
// an empty object when `optional`, otherwise ReportError(FileSystem, "未找到报告文件", path).
// Decoding and read failures as readJsonFile, also for optional files. A top level that is not
// an object gives an empty object.
Json _readJsonObject(const std::string& path, bool optional = false,
                     NumberTexts numbers = NumberTexts::Decoded);

}  // namespace zorvane::store
