/*
 * Serializes rewrites of one application file through an exclusive flock on a hidden side file
 * beside it, taken in the constructor and released when the descriptor closes.
 */
#include "store/file_update_lock.h"

#include "store/path_within.h"
#include "store/report_error.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace zorvane::store {

// For "data/positions.json" this gives "data/.positions.json.lock"; a bare name gives
// ".positions.json.lock" with no folder.
std::string FileUpdateLock::lockPathFor(const std::string& path) {
  const std::filesystem::path target(path);
  return (target.parent_path() / ("." + target.filename().string() + ".lock")).string();
}

FileUpdateLock::FileUpdateLock(const std::string& path, const std::string& within) {
  const std::string lockPath =
      within.empty() ? lockPathFor(path) : _folderResolvedWithin(lockPathFor(path), within).string();
  const std::filesystem::path folder = std::filesystem::path(lockPath).parent_path();
  // An empty folder is the current directory, so nothing needs creating.
  if (!folder.empty()) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) throw ReportError(ReportError::Kind::FileSystem, error.message(), folder.string());
  }
  // Never through a symbolic link: the side file is the program's own.
  fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd_ < 0) throw ReportError::fromErrno(errno, lockPath);
  // A signal interrupting the wait retries it; any other failure closes the descriptor first,
  // because a throwing constructor never runs the destructor.
  while (::flock(fd_, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    const int error = errno;
    ::close(fd_);
    throw ReportError::fromErrno(error, lockPath);
  }
}

FileUpdateLock::~FileUpdateLock() {
  // Closing the last descriptor of the open file releases the lock.
  ::close(fd_);
}

}  // namespace zorvane::store
