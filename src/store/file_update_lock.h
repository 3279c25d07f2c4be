#pragma once

// Holds an advisory lock for one of the application's own files across a read, edit and rewrite,
// so two writers (two threads or two running windows on the same folder) take turns instead of
// one silently undoing the other's change.

#include <string>

namespace zorvane::store {

class FileUpdateLock {
 public:
  // Blocks until the lock of `path` is held: an exclusive flock on the side file ".NAME.lock" in
  // the file's folder (both created when missing, the side file 0600). Each lock opens the side
  // file afresh, so locks of the same process exclude each other as well. Throws ReportError of
  // kind FileSystem when the side file cannot be opened or locked, or when `within` (the project
  // folder) is given and a linked folder would put the side file outside it.
  explicit FileUpdateLock(const std::string& path, const std::string& within = {});
  ~FileUpdateLock();

  FileUpdateLock(const FileUpdateLock&) = delete;
  FileUpdateLock& operator=(const FileUpdateLock&) = delete;

  // The side file that carries the lock of `path`.
  static std::string lockPathFor(const std::string& path);

 private:
  int fd_ = -1;
};

}  // namespace zorvane::store
