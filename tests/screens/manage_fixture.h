#pragma once

// A small project folder written by the test itself, and helpers to wait for work that runs off
// the UI thread.

#include "snapshot/dashboard_snapshot.h"
#include "snapshot/snapshot_loader.h"

#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace zorvane::screens::testing {

class ProjectFolder {
 public:
  ProjectFolder() = default;

  bool valid() const { return dir_.isValid(); }
  std::string root() const { return dir_.path().toStdString(); }

  // Writes `text` at root + `relative`, creating folders.
  void write(const std::string& relative, const std::string& text) const {
    const std::filesystem::path path(root() + relative);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }

  std::string read(const std::string& relative) const {
    std::ifstream in(root() + relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // A shadow report with the given "top_rows" (a JSON array text).
  void writeShadowReport(const std::string& topRows = "[]") const {
    write("/reports/latest/market_scan_shadow.json",
          R"({"date": "2026-05-08", "generated_at": "2026-05-08T10:00:00", "top_rows": )" +
              topRows + "}");
  }

  std::shared_ptr<const snapshot::DashboardSnapshot> load() const {
    return snapshot::SnapshotLoader(root()).load();
  }

 private:
  QTemporaryDir dir_;
};

template <typename Condition>
bool waitFor(Condition condition, int milliseconds = 10000) {
  return QTest::qWaitFor(condition, milliseconds);
}

}  // namespace zorvane::screens::testing
