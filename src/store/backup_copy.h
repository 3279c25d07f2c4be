#pragma once

// One kept copy of an own file: the last good copy, an automatic copy made before a rewrite, or
// the file a restore moved aside.

#include "store/clock.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zorvane::store {

struct BackupCopy {
  enum class Kind { lastGood, automatic, movedAside };

  // The own file's short name ("positions", "accounts").
  std::string fileKind;
  Kind kind = Kind::automatic;
  std::string path;
  // The local time its name carries; the last good copy's is the time it was written.
  TimePoint time;
  std::uint64_t size = 0;
  // The own file's summary of the copy, or "无法解析" when it does not decode to an object.
  std::string summary;
  bool decodes = false;

  // "last-good", "auto" or "moved-aside".
  static std::string_view kindName(Kind kind);

  bool operator==(const BackupCopy&) const = default;
};

}  // namespace zorvane::store
