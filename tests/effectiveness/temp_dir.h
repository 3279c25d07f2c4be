/*
 * Creates a uniquely named folder under the system temp directory and removes it, with its
 * contents, on destruction. Copying is disabled so only one object owns that folder.
 */
#pragma once

// A scratch folder for one test, removed afterwards.

#include <filesystem>
#include <fstream>
#include <string>

#include <stdlib.h>

namespace zorvane::effectiveness::test_support {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zorvane-eff-XXXXXX").string();
    // mkdtemp fills in the XXXXXX inside pattern's own buffer, so pattern then holds the created
    // name; on failure path_ is empty.
    path_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }

  // Writes `bytes` to root-relative `relative` (starting with "/"), creating folders.
  std::string write(const std::string& relative, const std::string& bytes) const {
    // Plain string concatenation, because joining a path with the leading "/" would discard path_.
    const std::filesystem::path file = path_ + relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    return file.string();
  }

 private:
  std::string path_;
};

}  // namespace zorvane::effectiveness::test_support
