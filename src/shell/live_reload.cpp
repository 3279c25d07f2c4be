#include "shell/live_reload.h"

#include <algorithm>

namespace zorvane::shell {

LiveReload::LiveReload(const std::string& root, Hooks hooks, std::chrono::milliseconds minGap, QObject* parent)
    : QObject(parent), watcher_(root), hooks_(std::move(hooks)), minGap_(minGap) {
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &LiveReload::_fire);
  connect(&watcher_, &ReportChangeWatcher::changed, this, &LiveReload::_onChanged);
}

void LiveReload::noteReloadStarted() {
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

void LiveReload::_schedule() {
  if (!pending_ || timer_.isActive()) {
    return;
  }
  std::chrono::milliseconds delay = kSettle;
  if (started_) {
    const auto sinceLast = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - lastStart_);
    delay = std::max(delay, minGap_ - sinceLast);
  }
  timer_.start(delay);
}

void LiveReload::_fire() {
  if (!pending_) {
    return;
  }
  if (hooks_.busy && hooks_.busy()) {
    // noteReloadFinished schedules it again.
    return;
  }
  if (started_ && std::chrono::steady_clock::now() - lastStart_ < minGap_) {
    _schedule();
    return;
  }
  pending_ = false;
  if (hooks_.reload) {
    hooks_.reload();
  }
}

}  // namespace zorvane::shell
