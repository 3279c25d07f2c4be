#include "cli/snapshot_watcher.h"

#include "cli/snapshot_command.h"
#include "cli/snapshot_json.h"
#include "snapshot/dashboard_snapshot.h"
#include "store/load_cancelled.h"
#include "store/text_formats.h"
#include "store/unfinished_line_error.h"

#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <exception>

namespace zorvane::cli {

namespace {

// Without a fixed clock, how often the views that depend on the time are rendered again.
constexpr long long _rerenderNs = 60'000'000'000;

long long _wallNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

long long _ns(const timespec& t) { return static_cast<long long>(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

}  // namespace

bool _isRacyFileTime(long long fileNs, long long checkedNs) {
  // A file whose time is this close to the moment it was checked may change again within the
  // same time stamp; it is loaded once more on the next check. A time further in the future
  // (a clock set wrong, a file copied from elsewhere) says nothing about that.
  constexpr long long kRacyNs = 2'000'000'000;
  return fileNs >= checkedNs - kRacyNs && fileNs <= checkedNs + kRacyNs;
}

SnapshotWatcher::SnapshotWatcher(std::optional<std::string> root,
                                 std::optional<store::TimePoint> now,
                                 std::function<long long()> wallNs)
    : loader_(std::move(root)), now_(now), wallNs_(wallNs ? std::move(wallNs) : &_wallNs) {
  // `watch` keeps its stop signals blocked and waits for them between checks; one that arrives
  // during a long load ends the load at its next part.
  loader_.setCancelCheck([] {
    sigset_t pending;
    sigemptyset(&pending);
    return ::sigpending(&pending) == 0 &&
           (sigismember(&pending, SIGINT) == 1 || sigismember(&pending, SIGTERM) == 1 ||
            sigismember(&pending, SIGHUP) == 1);
  });
  const store::ProjectLayout& layout = loader_.repository().layout();
  inputs_ = {layout.shadowReportPath(),      layout.terminalReportPath(),
             layout.fusedCandidatesPath(),   layout.manualPositionsPath(),
             layout.appSettingsPath(),       layout.pipelineStatusPath(),
             layout.effectivenessReportPath(), layout.shadowHistoryPath()};
}

std::vector<SnapshotWatcher::FileState> SnapshotWatcher::_inputStates(long long checkedNs,
                                                                       bool& racy) const {
  std::vector<FileState> states;
  states.reserve(inputs_.size());
  racy = false;
  for (const auto& path : inputs_) {
    FileState state;
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
      state.exists = true;
      state.device = info.st_dev;
      state.inode = info.st_ino;
      state.size = info.st_size;
      state.modifiedNs = _ns(info.st_mtim);
      state.changedNs = _ns(info.st_ctim);
      racy = racy || _isRacyFileTime(state.modifiedNs, checkedNs) ||
             _isRacyFileTime(state.changedNs, checkedNs);
    }
    states.push_back(state);
  }
  return states;
}

std::optional<std::string> SnapshotWatcher::_render(bool reload, long long checkedNs) {
  // How long a last line without its line end may stay unreadable before it counts.
  constexpr long long kUnfinishedGraceNs = 2'000'000'000;
  const store::Clock clock = _commandClock(now_);
  if (reload) {
    try {
      snapshot_ = loader_.load(clock);
      loadError_.reset();
      unfinishedSinceNs_.reset();
    } catch (const store::LoadCancelled&) {
      // The program is ending; the previous line stands.
      return std::nullopt;
    } catch (const store::UnfinishedLineError& error) {
      if (!unfinishedSinceNs_) unfinishedSinceNs_ = checkedNs;
      if (checkedNs - *unfinishedSinceNs_ < kUnfinishedGraceNs) {
        retryPending_ = true;
        recheck_ = true;
        return std::nullopt;
      }
      unfinishedSinceNs_.reset();
      snapshot_.reset();
      loadError_ = error.what();
    } catch (const std::exception& error) {
      unfinishedSinceNs_.reset();
      snapshot_.reset();
      loadError_ = error.what();
    }
  }
  if (!snapshot_) {
    return store::Json{{"error", loadError_.value_or("")}}.dump(
        -1, ' ', false, store::Json::error_handler_t::replace);
  }
  return snapshotJson(*snapshot_, clock).dump(-1, ' ', false, store::Json::error_handler_t::replace);
}

std::string SnapshotWatcher::_comparable(const std::string& line, const store::Clock& clock) const {
  if (now_ || !snapshot_) return line;
  snapshot::DashboardSnapshot timeless = *snapshot_;
  timeless.loadedAt = store::TimePoint{};
  return snapshotJson(timeless, clock).dump(-1, ' ', false, store::Json::error_handler_t::replace);
}

std::optional<std::string> SnapshotWatcher::poll() {
  retryPending_ = false;
  const long long checkedNs = wallNs_();
  bool racy = false;
  auto states = _inputStates(checkedNs, racy);
  const bool changed = !lastStates_ || *lastStates_ != states || recheck_;
  const bool rerender = !now_ && checkedNs - lastRenderNs_ >= _rerenderNs;
  if (!changed && !rerender) return std::nullopt;
  recheck_ = racy;
  lastStates_ = std::move(states);
  lastRenderNs_ = checkedNs;
  std::optional<std::string> rendered = _render(changed, checkedNs);
  if (!rendered) return std::nullopt;
  std::string line = std::move(*rendered);
  std::string compared = _comparable(line, _commandClock(now_));
  if (lastCompared_ == compared) return std::nullopt;
  lastCompared_ = std::move(compared);
  line += '\n';
  return line;
}

}  // namespace zorvane::cli
