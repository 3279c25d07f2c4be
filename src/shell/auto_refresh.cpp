#include "shell/auto_refresh.h"

#include "shell/live_reload.h"
#include "shell/smart_refresh_slot.h"

#include <QTimer>

namespace zorvane::shell {

AutoRefresh::AutoRefresh(std::string root, store::Clock clock, Hooks hooks, QObject* parent)
    : QObject(parent), root_(std::move(root)), clock_(std::move(clock)), hooks_(std::move(hooks)) {}

void AutoRefresh::setMode(AutoRefreshMode mode) {
  if (timer_ != nullptr) {
    timer_->stop();
    timer_->deleteLater();
    timer_ = nullptr;
  }
  // No watching at all while the mode is off; a re-read still waiting is dropped.
  delete liveReload_;
  liveReload_ = nullptr;
  mode_ = mode;
  if (mode == AutoRefreshMode::off) {
    return;
  }
  timer_ = new QTimer(this);
  timer_->setInterval(std::chrono::duration_cast<std::chrono::milliseconds>(interval(mode)));
  connect(timer_, &QTimer::timeout, this, [this, mode] { tick(mode); });
  timer_->start();
  liveReload_ = new LiveReload(root_, {hooks_.loading, hooks_.liveReload}, LiveReload::kMinGap, this);
}

void AutoRefresh::tick(AutoRefreshMode mode) {
  // A report folder that is now another folder (a retargeted link, a project folder made anew)
  // is watched again.
  if (liveReload_ != nullptr) {
    liveReload_->watcher()->recheck();
  }
  if (hooks_.systemRefreshRunning()) {
    return;
  }
  if (mode == AutoRefreshMode::smart) {
    // With the calendar on, a closure day runs no slot (the re-read below still happens).
    const std::optional<QString> slot =
        _smartRefreshSlot(clock_(), hooks_.calendar ? hooks_.calendar() : store::TradingCalendar{});
    if (slot && slot != lastSmartSlot_) {
      lastSmartSlot_ = slot;
      hooks_.runSystemRefresh();
      return;
    }
  }
  // A load slower than the interval would otherwise pile loads up; the next tick reads again.
  if (hooks_.loading()) {
    return;
  }
  hooks_.reload();
}

}  // namespace zorvane::shell
