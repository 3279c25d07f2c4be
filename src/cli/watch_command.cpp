#include "cli/watch_command.h"
#include "cli/command_options.h"

#include "cli/snapshot_command.h"
#include "cli/snapshot_watcher.h"

#include <pthread.h>
#include <signal.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <ostream>

namespace zorvane::cli {

namespace {

const CommandOptions _watchOptions(
    "watch", "usage: zorvane-cli watch [--root DIR] [--now YYYY-MM-DDTHH:MM:SS] [--interval SECONDS]\n",
    CommandOptions::Form::named, {"--root", "--now", "--interval"});

void _ignoreSignal(int) {}

// Seconds from 0.01 to one day.
std::optional<double> _parseInterval(const std::string& text) {
  double seconds = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(seconds) ||
      seconds < 0.01 || seconds > 86400) {
    return std::nullopt;
  }
  return seconds;
}

}  // namespace

int runWatchCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::optional<std::string> root;
  std::optional<store::TimePoint> now;
  double interval = 1.0;
  const auto take = [&](const std::string& name,
                        const std::string& value) -> std::optional<std::string> {
    if (name == "--root") {
      root = value;
    } else if (name == "--now") {
      return _takeNowArgument(value, now);
    } else {
      const auto seconds = _parseInterval(value);
      if (!seconds) {
        return "--interval expects seconds from 0.01 to 86400, got " + value;
      }
      interval = *seconds;
    }
    return std::nullopt;
  };
  if (const auto code = _watchOptions.read(args, take, out, err)) {
    return *code;
  }

  // The terminal going away ends it the same way, unless SIGHUP is ignored on purpose (nohup).
  struct sigaction hangUp {};
  sigaction(SIGHUP, nullptr, &hangUp);
  const bool endsOnHangUp = hangUp.sa_handler != SIG_IGN;

  // Blocked before any thread starts, so the loads' worker threads inherit the mask and the
  // signal waits for the wait below.
  sigset_t stops;
  sigemptyset(&stops);
  sigaddset(&stops, SIGINT);
  sigaddset(&stops, SIGTERM);
  if (endsOnHangUp) sigaddset(&stops, SIGHUP);
  sigset_t previous;
  pthread_sigmask(SIG_BLOCK, &stops, &previous);
  // A shell starts background jobs with SIGINT ignored, and an ignored signal is dropped even
  // while blocked: give each a handler (never run, they stay blocked) so the wait sees them.
  struct sigaction waitFor {};
  waitFor.sa_handler = _ignoreSignal;
  sigemptyset(&waitFor.sa_mask);
  struct sigaction previousInt {};
  struct sigaction previousTerm {};
  struct sigaction previousHup {};
  sigaction(SIGINT, &waitFor, &previousInt);
  sigaction(SIGTERM, &waitFor, &previousTerm);
  if (endsOnHangUp) sigaction(SIGHUP, &waitFor, &previousHup);

  SnapshotWatcher watcher(root, now);
  timespec pause{};
  pause.tv_sec = static_cast<time_t>(interval);
  pause.tv_nsec = static_cast<long>((interval - std::floor(interval)) * 1e9);
  int code = 0;
  while (true) {
    if (auto line = watcher.poll()) {
      out << *line;
      out.flush();
      if (!out) {
        code = 1;
        break;
      }
    }
    // A last line still being written is looked at again soon.
    constexpr long kRetryNs = 200'000'000;
    timespec retry{0, kRetryNs};
    const bool soon = watcher.retryPending() && (pause.tv_sec > 0 || pause.tv_nsec > kRetryNs);
    const int signal = sigtimedwait(&stops, nullptr, soon ? &retry : &pause);
    if (signal == SIGINT || signal == SIGTERM || signal == SIGHUP) break;
  }
  sigaction(SIGINT, &previousInt, nullptr);
  sigaction(SIGTERM, &previousTerm, nullptr);
  if (endsOnHangUp) sigaction(SIGHUP, &previousHup, nullptr);
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return code;
}

}  // namespace zorvane::cli
