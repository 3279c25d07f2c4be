#include "shell/run_cleanup.h"

#include <QFutureWatcher>
#include <QTimer>
#include <QtConcurrentRun>

#include <csignal>
#include <thread>

namespace zorvane::shell {

namespace {

constexpr auto kPassInterval = std::chrono::milliseconds(100);
// Killed processes are gone within a pass or two; their own children, orphaned by the kill,
// within a few more. Beyond this many kill passes something keeps coming back: given up.
constexpr int kMaxKillPasses = 50;

}  // namespace

RunCleanup::RunCleanup(Options options, QObject* parent)
    : QObject(parent),
      options_(std::move(options)),
      sweep_(std::make_shared<LeftoverSweep>(options_.mark,
                                             static_cast<pid_t>(options_.runGroup))),
      next_(new QTimer(this)) {
  next_->setSingleShot(true);
  next_->setInterval(kPassInterval);
  connect(next_, &QTimer::timeout, this, [this] {
    const bool graceOver = std::chrono::steady_clock::now() >= killAfter_;
    if (graceOver) {
      ++killPasses_;
    }
    _pass(graceOver ? SIGKILL : 0);
  });
}

RunCleanup::~RunCleanup() {
  // A pass still running keeps its sweep alive by itself and reports to no one.
  if (running_ != nullptr) {
    running_->disconnect(this);
  }
}

void RunCleanup::start() {
  killAfter_ = std::chrono::steady_clock::now() + options_.grace;
  _pass(SIGTERM);
}

unsigned long long RunCleanup::_adoptedBefore() const {
  // Decided here on the UI thread, where runs start: a run started after this tick is never
  // mistaken for a leftover.
  const bool runGoing = options_.runGoing && options_.runGoing();
  return runGoing ? 0 : LeftoverSweep::clockTicks();
}

void RunCleanup::_pass(int signal) {
  if (done_) {
    return;
  }
  running_ = new QFutureWatcher<LeftoverSweep::Found>(this);
  connect(running_, &QFutureWatcher<LeftoverSweep::Found>::finished, this, &RunCleanup::_onPassed);
  running_->setFuture(QtConcurrent::run(
      [sweep = sweep_, signal, before = _adoptedBefore()] { return sweep->pass(signal, before); }));
}

void RunCleanup::_onPassed() {
  const LeftoverSweep::Found found = running_->result();
  running_->deleteLater();
  running_ = nullptr;
  if ((found.live == 0 && found.reaped == 0) || killPasses_ >= kMaxKillPasses) {
    _end();
    return;
  }
  next_->start();
}

void RunCleanup::finishNow(std::chrono::milliseconds limit) {
  if (done_) {
    return;
  }
  next_->stop();
  if (running_ != nullptr) {
    // One pass over /proc; the sweep is not shared between threads.
    running_->waitForFinished();
    running_->disconnect(this);
    running_->deleteLater();
    running_ = nullptr;
  }
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (true) {
    const LeftoverSweep::Found found = sweep_->pass(SIGKILL, _adoptedBefore());
    if ((found.live == 0 && found.reaped == 0) || std::chrono::steady_clock::now() >= deadline) {
      break;
    }
    // A killed process needs a moment to become a zombie that can be collected.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  _end();
}

void RunCleanup::_end() {
  if (done_) {
    return;
  }
  done_ = true;
  next_->stop();
  emit done();
}

}  // namespace zorvane::shell
