#pragma once

#include <cstring>
#include <stdexcept>
#include <string>

namespace zorvane::store {

// A failure while reading the project folder. what() is the full text shown to the user:
// for a missing required file "未找到报告文件: <path>"; for a file that cannot be decoded,
// the path and the decoder's reason.
class ReportError : public std::runtime_error {
 public:
  enum class Kind { FileSystem, Format };

  ReportError(Kind kind, std::string message, std::string path)
      : std::runtime_error(_compose(message, path)),
        kind_(kind),
        message_(std::move(message)),
        path_(std::move(path)) {}

  // A failure of the file system, with the platform's text for `error` (an errno value).
  static ReportError fromErrno(int error, std::string path) {
    return ReportError(Kind::FileSystem, std::strerror(error), std::move(path));
  }

  Kind kind() const { return kind_; }
  // The bare message ("未找到报告文件", or the decoder's reason).
  const std::string& message() const { return message_; }
  const std::string& path() const { return path_; }

 private:
  static std::string _compose(const std::string& message, const std::string& path) {
    return path.empty() ? message : message + ": " + path;
  }

  Kind kind_;
  std::string message_;
  std::string path_;
};

}  // namespace zorvane::store
