/*
 * Captures each watched file's stat as a Mark. unchanged() compares a fresh capture with the one
 * that note() stored, element by element and in file order.
 */
#include "shell/file_marks.h"

#include <sys/stat.h>

namespace zorvane::shell {

FileMarks::FileMarks(QStringList files) : files_(std::move(files)) {}

std::vector<FileMarks::Mark> FileMarks::current() const {
  std::vector<Mark> marks;
  marks.reserve(std::size_t(files_.size()));
  for (const QString& file : files_) {
    struct stat info {};
    Mark mark;
    // When stat fails, the Mark keeps its defaults (exists false, zeros), so two absences compare
    // equal.
    if (::stat(file.toLocal8Bit().constData(), &info) == 0) {
      mark = {true, std::uint64_t(info.st_dev), std::uint64_t(info.st_ino), std::int64_t(info.st_size),
              std::int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
    }
    marks.push_back(mark);
  }
  return marks;
}

void FileMarks::note() {
  noted_ = current();
  hasNote_ = true;
}

bool FileMarks::unchanged() const { return hasNote_ && current() == noted_; }

}  // namespace zorvane::shell
