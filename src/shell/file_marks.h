#pragma once

// What a set of files looked like when last noted (device, inode, size and modification time of
// each, or its absence), so a watch can tell a change from one already read.

#include <QStringList>

#include <cstdint>
#include <vector>

namespace zorvane::shell {

class FileMarks {
 public:
  explicit FileMarks(QStringList files);

  // Takes the files as they are now.
  void note();
  // Whether every file is still as noted (false before the first note).
  bool unchanged() const;

 private:
  struct Mark {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    bool operator==(const Mark&) const = default;
  };
  std::vector<Mark> current() const;

  QStringList files_;
  std::vector<Mark> noted_;
  bool hasNote_ = false;
};

}  // namespace zorvane::shell
