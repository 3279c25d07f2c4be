/*
 * Reads and writes whole JSON files through POSIX calls. Writing encodes the complete value first
 * and only then hands the text to writeFileAtomically. Reading takes the bytes of a regular file
 * through _readWholeFile, bounded by kMaxJsonFileBytes, and decodes them with decodeJson.
 * _readJsonObject first checks that something other than a directory is at the path, and falls
 * back to an empty object.
 */
#include "store/json_file.h"

#include "store/report_error.h"

#include <cerrno>
#include <cstdint>
#include <new>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zorvane::store {

namespace {

constexpr const char* kNotRegularFile = "not a regular file";

}  // namespace

std::string _readWholeFile(const std::string& path) {
  // Non-blocking, so a FIFO at the path reads as empty instead of hanging.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) throw ReportError::fromErrno(errno, path);
  // A device, FIFO or socket may never end (a link to /dev/urandom): only regular files are
  // read.
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    // errno is saved before close, which may overwrite it.
    const int error = errno;
    ::close(fd);
    throw ReportError::fromErrno(error, path);
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    throw ReportError(ReportError::Kind::FileSystem, kNotRegularFile, path);
  }
  // The helper closes the descriptor before throwing, so both size checks release it.
  const auto tooLarge = [&](std::uint64_t size) {
    ::close(fd);
    throw ReportError(ReportError::Kind::FileSystem,
                      "file too large: " + std::to_string(size) + " bytes (at most " +
                          std::to_string(kMaxJsonFileBytes) + ")",
                      path);
  };
  // The size reported by fstat is checked before reserve, so an oversized file is refused before
  // any memory is taken for it.
  if (static_cast<std::uint64_t>(info.st_size) > kMaxJsonFileBytes) {
    tooLarge(static_cast<std::uint64_t>(info.st_size));
  }
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[1 << 16];
  for (;;) {
    // A file that grows while it is read is held to the same limit.
    if (bytes.size() > kMaxJsonFileBytes) tooLarge(bytes.size());
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      // A read interrupted by a signal is retried.
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      throw ReportError::fromErrno(error, path);
    }
    if (got == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return bytes;
}

void writeJsonFile(const std::string& path, const Json& value, const AtomicWriteOptions& options) {
  std::string text;
  try {
    text = encodeJson(value);
  } catch (const std::invalid_argument& error) {
    // The encoder's message, which already names the field, gets the file path appended.
    throw std::invalid_argument(std::string(error.what()) + ": " + path);
  }
  writeFileAtomically(path, text, options);
}

Json readJsonFile(const std::string& path, NumberTexts numbers) {
  try {
    return decodeJson(_readWholeFile(path), path, numbers);
  } catch (const std::bad_alloc&) {
    // An allocation failure while reading or decoding is reported as ENOMEM for this path.
    throw ReportError::fromErrno(ENOMEM, path);
  }
}

Json _readJsonObject(const std::string& path, bool optional, NumberTexts numbers) {
  struct stat info {};
  bool present = false;
  if (::stat(path.c_str(), &info) == 0) {
    // Only a directory counts as absent. A FIFO or device goes on to readJsonFile, which refuses
    // anything that is not a regular file.
    present = !S_ISDIR(info.st_mode);
  } else if (errno != ENOENT && errno != ENOTDIR) {
    throw ReportError::fromErrno(errno, path);
  }
  if (!present) {
    if (optional) return Json::object();
    throw ReportError(ReportError::Kind::FileSystem, "未找到报告文件", path);
  }
  Json value = readJsonFile(path, numbers);
  if (!value.is_object()) return Json::object();
  return value;
}

}  // namespace zorvane::store
