#pragma once

// Whether one input file of the project folder exists and how fresh it is.

#include "store/clock.h"
#include "store/tone.h"

#include <optional>
#include <string>

namespace zorvane::analytics {

struct DataSourceHealthRow {
  std::string label;
  std::string path;
  // Whether a regular file was at the path when the row was made.
  bool exists = false;
  // Whether a missing file is acceptable.
  bool optional = false;
  // Last modification, truncated to microseconds; absent for a missing file or when the
  // metadata could not be read.
  std::optional<store::TimePoint> modifiedAt;

  // Checks the file system now; a metadata failure leaves `modifiedAt` absent.
  static DataSourceHealthRow fromPath(std::string label, std::string path, bool optional = false);

  // Modified more than 23 whole hours before the clock's now.
  bool stale(const store::Clock& clock) const;
  // "可选缺失" / "缺失" for a missing file; "可能过期" / "正常" for a present one.
  std::string statusLabel(const store::Clock& clock) const;
  // Missing: caution when optional, else negative. Present: caution when stale, else positive.
  store::Tone tone(const store::Clock& clock) const;
  // "YYYY-MM-DD HH:MM" of the modification time in local time, or "-".
  std::string modifiedText() const;
};

}  // namespace zorvane::analytics
