/*
 * Change signals from two watchers set a pending flag and arm one single-shot timer through
 * _schedule. _fire then drops own-file changes the latest re-read already saw, waits while busy or
 * too soon, and otherwise clears both flags and calls the reload hook.
 */
#include "shell/live_reload.h"

#include <algorithm>

namespace zorvane::shell {

LiveReload::LiveReload(const std::string& root, Hooks hooks, std::chrono::milliseconds minGap, QObject* parent)
    : QObject(parent),
      watcher_(root),
      ownWatcher_(ReportChangeWatcher::ownFiles(root)),
      ownMarks_(ReportChangeWatcher::ownFiles(root)),
      hooks_(std::move(hooks)),
      minGap_(minGap) {
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &LiveReload::_fire);
  connect(&watcher_, &ReportChangeWatcher::changed, this, &LiveReload::_onChanged);
  connect(&ownWatcher_, &ReportChangeWatcher::changed, this, &LiveReload::_onOwnFileChanged);
}

void LiveReload::noteReloadStarted() {
  // The re-read takes the own files as they are now.
  ownMarks_.note();
  started_ = true;
  lastStart_ = std::chrono::steady_clock::now();
}

void LiveReload::noteReloadFinished() {
  _schedule();
}

void LiveReload::_onChanged() {
  pending_ = true;
  _schedule();
}

void LiveReload::_onOwnFileChanged() {
  ownPending_ = true;
  _schedule();
}

void LiveReload::_schedule() {
  // An armed timer is left alone, so further changes in a burst do not push its delay back.
  if (!pending() || timer_.isActive()) {
    return;
  }
  std::chrono::milliseconds delay = kSettle;
  if (started_) {
    const auto sinceLast = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - lastStart_);
    // Example: with minGap 2000 ms and the last start 500 ms ago, the delay is max(250, 1500) =
    // 1500 ms; once the gap has passed, the negative value loses to kSettle.
    delay = std::max(delay, minGap_ - sinceLast);
  }
  timer_.start(delay);
}

void LiveReload::_fire() {
  // Own files as the latest re-read saw them (a save of this window) need no re-read.
  if (ownPending_ && ownMarks_.unchanged()) {
    ownPending_ = false;
  }
  if (!pending()) {
    return;
  }
  if (hooks_.busy && hooks_.busy()) {
    // noteReloadFinished schedules it again.
    return;
  }
  // A start reported after the timer was armed moves lastStart_ without re-arming it, so the timer
  // can fire early; rescheduling recomputes the remaining gap.
  if (started_ && std::chrono::steady_clock::now() - lastStart_ < minGap_) {
    _schedule();
    return;
  }
  pending_ = false;
  ownPending_ = false;
  if (hooks_.reload) {
    hooks_.reload();
  }
}

}  // namespace zorvane::shell
