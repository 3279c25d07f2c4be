#include "store/atomic_file.h"

#include "store/path_within.h"
#include "store/report_error.h"

#include <cerrno>
#include <cstddef>
#include <ctime>
#include <filesystem>
#include <random>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zorvane::store {

namespace {

constexpr const char* kNotRegularFile = "not a regular file";

bool _writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

constexpr char kTemporaryAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kTemporarySuffixLength = 10;

// ".NAME.tmp-" followed by kTemporarySuffixLength letters or digits.
std::string _temporaryPrefix(const std::filesystem::path& target) {
  return "." + target.filename().string() + ".tmp-";
}

std::string _temporaryName(const std::filesystem::path& target) {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  std::string suffix;
  for (std::size_t i = 0; i < kTemporarySuffixLength; ++i) {
    suffix += kTemporaryAlphabet[random() % (sizeof kTemporaryAlphabet - 1)];
  }
  return (target.parent_path() / (_temporaryPrefix(target) + suffix)).string();
}

// Removes the temporaries of `target` that an interrupted write left behind: regular files
// named as _temporaryName makes them and not changed for over a minute (a younger one may
// belong to a write still under way). Failures are ignored; they only leave litter.
void _removeStaleTemporaries(const std::filesystem::path& target) {
  constexpr std::time_t kStaleAfterSeconds = 60;
  const std::string prefix = _temporaryPrefix(target);
  const std::string folder =
      target.parent_path().empty() ? std::string(".") : target.parent_path().string();
  DIR* directory = ::opendir(folder.c_str());
  if (directory == nullptr) return;
  const std::time_t now = std::time(nullptr);
  while (const dirent* entry = ::readdir(directory)) {
    const std::string_view name = entry->d_name;
    if (!name.starts_with(prefix) || name.size() != prefix.size() + kTemporarySuffixLength) {
      continue;
    }
    const std::string_view suffix = name.substr(prefix.size());
    if (suffix.find_first_not_of(kTemporaryAlphabet) != std::string_view::npos) continue;
    struct stat info {};
    if (::fstatat(::dirfd(directory), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(info.st_mode) || now - info.st_mtime <= kStaleAfterSeconds) continue;
    ::unlinkat(::dirfd(directory), entry->d_name, 0);
  }
  ::closedir(directory);
}

}  // namespace

void writeFileAtomically(const std::string& path, const std::string& bytes,
                         const AtomicWriteOptions& options) {
  namespace fs = std::filesystem;
  // A symbolic link that may be followed stays in place; the file it points to is replaced.
  fs::path target(path);
  {
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(target, ec))) {
      // Link by link, so a link to a file that does not exist yet (or to another link) is judged
      // by where it finally leads, not taken for a plain path.
      fs::path next = target;
      for (int hops = 0; fs::is_symlink(fs::symlink_status(next, ec)); ++hops) {
        if (hops == 40) throw ReportError::fromErrno(ELOOP, path);
        const fs::path link = fs::read_symlink(next, ec);
        if (ec) throw ReportError::fromErrno(ec.value(), path);
        next = link.is_absolute() ? link : next.parent_path() / link;
      }
      const fs::path resolved = fs::weakly_canonical(next, ec);
      if (ec) throw ReportError::fromErrno(ec.value(), path);
      if (!options.followLink && !_liesWithin(resolved, options.linksWithin)) {
        throw ReportError(ReportError::Kind::FileSystem,
                          "symbolic link leads outside the project folder to " + resolved.string(),
                          path);
      }
      target = resolved;
    }
  }
  // A link at a folder above the file may not lead out of the project folder either.
  if (!options.followLink && !options.linksWithin.empty()) {
    target = _folderResolvedWithin(target, options.linksWithin);
  }
  if (target.filename().empty()) throw ReportError::fromErrno(EISDIR, path);

  const fs::path parent = target.parent_path();
  if (!parent.empty()) {
    std::error_code ec;
    fs::create_directories(parent, ec);
    if (ec) throw ReportError(ReportError::Kind::FileSystem, ec.message(), parent.string());
  }

  // The new file keeps the permission bits of the one it replaces. Only a regular file is
  // replaced: a FIFO, a device or a socket at the path is refused, not swapped for a file.
  struct stat existing {};
  const std::string destination = target.string();
  const bool replaces = ::stat(destination.c_str(), &existing) == 0;
  if (replaces && S_ISDIR(existing.st_mode)) throw ReportError::fromErrno(EISDIR, path);
  if (replaces && !S_ISREG(existing.st_mode)) {
    throw ReportError(ReportError::Kind::FileSystem, kNotRegularFile, path);
  }

  _removeStaleTemporaries(target);

  // Created with the final permission bits, so the content is never readable by more users
  // than the finished file allows.
  const mode_t mode = replaces ? (existing.st_mode & 07777) : 0600;
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary = _temporaryName(target);
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode & 0777);
    if (fd < 0 && errno != EEXIST) throw ReportError::fromErrno(errno, path);
  }
  if (fd < 0) throw ReportError::fromErrno(EEXIST, path);

  const auto abandon = [&](int error) {
    ::close(fd);
    ::unlink(temporary.c_str());
    throw ReportError::fromErrno(error, path);
  };
  // The umask may have narrowed the bits further; set them exactly before any content.
  if (replaces && ::fchmod(fd, mode) != 0) abandon(errno);
  if (!_writeAll(fd, bytes)) abandon(errno);
  if (::fsync(fd) != 0) abandon(errno);
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    throw ReportError::fromErrno(error, path);
  }
  if (::rename(temporary.c_str(), destination.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    throw ReportError::fromErrno(error, path);
  }
  // Make the rename itself durable; a failure here no longer affects the content.
  const std::string folder = parent.empty() ? std::string(".") : parent.string();
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
}

}  // namespace zorvane::store
