#pragma once

// Watches a project folder for `zorvane-cli watch`: cheap status checks of the input files,
// a reload when one changed, and the snapshot line to print when it differs from the last.

#include "snapshot/snapshot_loader.h"
#include "store/clock.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zorvane::cli {

// Whether a file time (nanoseconds since the epoch) lies within two seconds around the moment
// of the check, so that a later change could keep the same time stamp and size.
bool _isRacyFileTime(long long fileNs, long long checkedNs);

class SnapshotWatcher {
 public:
  // `now` fixes the snapshot's clock; without it the system clock is used. `wallNs` tells the
  // moment of each check (nanoseconds since the epoch); tests pass their own.
  SnapshotWatcher(std::optional<std::string> root, std::optional<store::TimePoint> now,
                  std::function<long long()> wallNs = {});

  // Checks the input files and reloads when any changed (always on the first call). Returns the
  // line to print (compact snapshot JSON, or {"error": TEXT} when the load failed, with a final
  // line break) when it differs from the last line returned. Without a fixed clock "loadedAt"
  // is left out of that comparison, and the views that depend on the time are rendered again
  // once a minute while no file changes. A load that fails only in a last line without its
  // line end (a writer still appending it) keeps the previous line for up to two seconds,
  // asking for a quick retry (`retryPending`); only a failure still there then is returned.
  std::optional<std::string> poll();

  // Whether the last poll put off an unfinished last line: poll again soon.
  bool retryPending() const { return retryPending_; }

 private:
  struct FileState {
    bool exists = false;
    unsigned long long device = 0;
    unsigned long long inode = 0;
    long long size = 0;
    long long modifiedNs = 0;
    long long changedNs = 0;
    bool operator==(const FileState&) const = default;
  };

  // `racy`: some file's time lies close around `checkedNs` (see _isRacyFileTime).
  std::vector<FileState> _inputStates(long long checkedNs, bool& racy) const;
  // The snapshot's line, or none when a reload met an unfinished last line that may still be
  // finished (the previous snapshot stays).
  std::optional<std::string> _render(bool reload, long long checkedNs);
  // What decides whether a line is new: the line without the load time and what follows from
  // it alone (the alerts' times), unless the clock is fixed.
  std::string _comparable(const std::string& line, const store::Clock& clock) const;

  snapshot::SnapshotLoader loader_;
  std::optional<store::TimePoint> now_;
  std::function<long long()> wallNs_;
  std::vector<std::string> inputs_;
  std::optional<std::vector<FileState>> lastStates_;
  bool recheck_ = true;  // a file changed too recently to trust its unchanged status next time
  std::shared_ptr<const snapshot::DashboardSnapshot> snapshot_;
  std::optional<std::string> loadError_;
  std::optional<std::string> lastCompared_;
  long long lastRenderNs_ = 0;
  std::optional<long long> unfinishedSinceNs_;
  bool retryPending_ = false;
};

}  // namespace zorvane::cli
