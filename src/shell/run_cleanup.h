#pragma once

// Ends what a pipeline run left behind once the run's own process has ended, however it ended
// (done, failed, stopped): the programs of the run that are still there (see LeftoverSweep) are
// asked to stop (SIGTERM) and killed (SIGKILL) when they are still there after the grace time,
// then collected.
//
// Asked first, not killed at once: the pipeline did not wait for them, but one may be halfway
// through writing a report, and a program that gets SIGTERM can finish or remove what it wrote
// where a killed one leaves half a file; the same grace as for the pipeline at its time limit.
// The passes run off the UI thread, one every 100 ms until nothing of the run is left.

#include "shell/leftover_sweep.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

class QTimer;

template <typename T>
class QFutureWatcher;

namespace zorvane::shell {

class RunCleanup : public QObject {
  Q_OBJECT

 public:
  struct Options {
    std::string mark;
    // The process group the pipeline led.
    qint64 runGroup = 0;
    std::chrono::milliseconds grace = std::chrono::seconds(10);
    // Whether a run is going now: while one is, orphans without the mark are not taken (they
    // may be the new run's).
    std::function<bool()> runGoing;
  };

  explicit RunCleanup(Options options, QObject* parent = nullptr);
  ~RunCleanup() override;

  // The first pass (SIGTERM); `done` follows once nothing of the run is left.
  void start();

  // The program is quitting, or the runner goes: what is left is killed at once and collected,
  // waiting at most `limit` for it to go. Blocks; `done` is emitted.
  void finishNow(std::chrono::milliseconds limit);

  bool isDone() const { return done_; }

 signals:
  void done();

 private:
  void _pass(int signal);
  void _onPassed();
  unsigned long long _adoptedBefore() const;
  void _end();

  Options options_;
  std::shared_ptr<LeftoverSweep> sweep_;
  QFutureWatcher<LeftoverSweep::Found>* running_ = nullptr;
  QTimer* next_ = nullptr;
  std::chrono::steady_clock::time_point killAfter_;
  int killPasses_ = 0;
  bool done_ = false;
};

}  // namespace zorvane::shell
