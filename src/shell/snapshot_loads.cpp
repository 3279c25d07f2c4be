/*
 * Each `start` takes a new, increasing id and becomes the current load. A worker runs the loader
 * and turns any exception into an Outcome, and `_finish` on the UI thread either retries or
 * records the result. Only the current load changes `shown_`, `error_` and `damagedFile_`. An
 * older load still emits `completed`, with `current` false.
 */
#include "shell/snapshot_loads.h"

#include "screens/page/error_text.h"
#include "shell/own_file_failure.h"
#include "store/unfinished_line_error.h"

#include <QFutureWatcher>
#include <QTimer>
#include <QtConcurrentRun>

#include <exception>

namespace zorvane::shell {

SnapshotLoads::SnapshotLoads(snapshot::SnapshotLoader loader, store::Clock clock, QObject* parent)
    : QObject(parent),
      loader_(std::move(loader)),
      clock_(std::move(clock)),
      empty_(std::make_shared<const snapshot::DashboardSnapshot>(snapshot::DashboardSnapshot::empty(clock_))) {
  // The check holds its own reference to the flag, and `cancelForQuit()` sets it from the UI
  // thread.
  loader_.setCancelCheck([quitting = quitting_] { return quitting->load(); });
}

void SnapshotLoads::cancelForQuit() {
  quitting_->store(true);
}

std::shared_ptr<const snapshot::DashboardSnapshot> SnapshotLoads::snapshot() const {
  // After a failure `shown_` is kept, so `hadSnapshot` stays true, but the empty snapshot is what
  // gets shown.
  return shown_ && !error_ ? shown_ : empty_;
}

void SnapshotLoads::start(Request request) {
  // Ids start at 1, and a `currentId_` of 0 means no load has started.
  const quint64 id = ++counter_;
  currentId_ = id;
  loading_ = true;
  emit started(request);

  auto* watcher = new QFutureWatcher<Outcome>(this);
  connect(watcher, &QFutureWatcher<Outcome>::finished, this, [this, watcher, id, request] {
    const Outcome outcome = watcher->result();
    watcher->deleteLater();
    _finish(id, outcome, request);
  });
  // The worker gets its own copies of the loader and the clock and touches no member.
  watcher->setFuture(QtConcurrent::run([loader = loader_, clock = clock_]() -> Outcome {
    try {
      return {loader.load(clock), QString()};
    } catch (const store::UnfinishedLineError& error) {
      // The fourth field marks the unfinished-line case that `_finish` retries.
      return {nullptr, screens::errorText(error), {}, true};
    } catch (const std::exception& error) {
      // A damaged own file is named with the copy that could replace it.
      const OwnFileFailure failure = OwnFileFailure::of(error, loader.repository().layout());
      return {nullptr, failure.text, failure.damagedFile};
    } catch (...) {
      return {nullptr, QStringLiteral("未知错误")};
    }
  }));
}

void SnapshotLoads::_finish(quint64 id, const Outcome& outcome, Request request) {
  constexpr qint64 kUnfinishedGraceMs = 2000;
  constexpr int kUnfinishedRetryMs = 250;
  const bool current = id == currentId_;
  // Example: the first unfinished line at 0 ms starts the grace timer, and a new load follows
  // every 250 ms; once 2000 ms have passed, the failure falls through and is shown. While
  // retrying, nothing is emitted and `loading_` stays true.
  if (current && outcome.unfinishedLine) {
    if (!unfinishedSince_.isValid()) unfinishedSince_.start();
    if (unfinishedSince_.elapsed() < kUnfinishedGraceMs) {
      QTimer::singleShot(kUnfinishedRetryMs, this, [this, id, request] {
        // A newer load started meanwhile takes its place.
        if (id == currentId_) start(request);
      });
      return;
    }
  }
  Completion completion{.request = request,
                        .snapshot = outcome.snapshot,
                        .error = outcome.error,
                        .damagedFile = outcome.damagedFile,
                        .current = current,
                        .hadSnapshot = shown_ != nullptr};
  if (current) {
    // Any completion of the current load ends the grace time, so a later unfinished line gets a
    // full 2000 ms again.
    unfinishedSince_.invalidate();
    loading_ = false;
    if (completion.ok()) {
      shown_ = outcome.snapshot;
      error_.reset();
      damagedFile_.clear();
    } else {
      error_ = outcome.error;
      damagedFile_ = outcome.damagedFile;
      // A fresh empty snapshot, stamped by the clock at this failure.
      empty_ = std::make_shared<const snapshot::DashboardSnapshot>(snapshot::DashboardSnapshot::empty(clock_));
    }
  }
  emit completed(completion);
}

}  // namespace zorvane::shell
