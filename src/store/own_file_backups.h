#pragma once

// The copies kept of the own files under data-cache/app/backups: an automatic copy before every
// rewrite (the newest kAutomaticCopiesKept per file), the last copy that decoded cleanly, the
// files a restore moved aside, and the restore itself. Copies are written like the own files
// (atomically, 0600, never through a link leading out of the project folder). Blocking: run off
// the UI thread.

#include "store/backup_copy.h"
#include "store/clock.h"
#include "store/own_file.h"
#include "store/own_file_damage.h"
#include "store/project_layout.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace zorvane::store {

class OwnFileBackups {
 public:
  static constexpr std::size_t kAutomaticCopiesKept = 20;

  explicit OwnFileBackups(ProjectLayout layout) : layout_(std::move(layout)) {}

  // Called while the file's FileUpdateLock is held, before the file is rewritten: a non-empty
  // current file is copied to backups/auto/STEM.YYYYMMDD-HHMMSS.json (local time of `clock`; a
  // name already taken gets "-2", "-3", … before ".json"), then automatic copies beyond the
  // newest kAutomaticCopiesKept are removed (moved-aside files never are). Failures throw.
  void copyBeforeRewrite(const OwnFile& file, const Clock& clock) const;

  // After a load read `file`: when it decodes to an object and differs from the last good copy,
  // it becomes backups/last-good/NAME. A file that is there but unusable gives its damage
  // (nothing is kept then); a missing file gives none. Failures to write the copy throw.
  std::optional<OwnFileDamage> afterLoad(const OwnFile& file) const;

  // The damage of `file` as it is now; none when it is missing or usable.
  std::optional<OwnFileDamage> damageOf(const OwnFile& file) const;

  // The last good copy, the automatic copies and the moved-aside files of `file`, newest first.
  std::vector<BackupCopy> copies(const OwnFile& file) const;
  // The newest of `copies` that decodes to an object.
  std::optional<BackupCopy> newestGood(const OwnFile& file) const;

  // Puts the copy at `copyPath` in the place of `file`, holding the file's lock: the current
  // file (when there is one) is first kept as backups/auto/STEM.broken-YYYYMMDD-HHMMSS.json,
  // then the copy's bytes are written through the normal atomic write. `copyPath` must be one
  // of `copies(file)`; anything else is refused with std::invalid_argument before anything is
  // touched. Returns the moved-aside path, empty when there was no file.
  std::string restore(const OwnFile& file, const std::string& copyPath, const Clock& clock) const;

  std::string lastGoodPath(const OwnFile& file) const;

 private:
  std::string _newAutomaticPath(const OwnFile& file, const std::string& infix,
                                const Clock& clock) const;

  ProjectLayout layout_;
};

}  // namespace zorvane::store
