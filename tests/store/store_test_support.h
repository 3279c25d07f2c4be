#pragma once

// Temporary project folders and a pinned clock for the store tests.

#include "store/clock.h"
#include "support/local_time.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace zorvane::store::testing {

// A fresh folder under the system's temp folder, removed again at the end of the test.
class TempFolder {
 public:
  TempFolder() {
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() /
            ("zorvane-store-" + std::to_string(random()) + "-" + std::to_string(random()));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string path() const { return path_.string(); }

  // Writes `bytes` to root + `relative` (which starts with "/"), creating the folders.
  std::string write(const std::string& relative, const std::string& bytes) const {
    const std::filesystem::path file = path() + relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    return file.string();
  }

  std::string read(const std::string& relative) const { return readFile(path() + relative); }

  static std::string readFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  std::filesystem::path path_;
};

using zorvane::testing::fixedClock;
using zorvane::testing::localTime;

// 2026-05-08T14:03:55.120 local time.
inline Clock pinnedClock() { return fixedClock(localTime(2026, 5, 8, 14, 3, 55, 120000)); }

}  // namespace zorvane::store::testing
