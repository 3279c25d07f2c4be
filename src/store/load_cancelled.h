#pragma once

// A load given up between two parts of its work because the program is ending (see
// snapshot::SnapshotLoader::setCancelCheck); nothing is shown for it.

#include "store/report_error.h"

namespace zorvane::store {

class LoadCancelled : public ReportError {
 public:
  explicit LoadCancelled(std::string path)
      : ReportError(Kind::FileSystem, "load cancelled", std::move(path)) {}
};

}  // namespace zorvane::store
