#pragma once

// The loads of the project's snapshot: each runs on a worker thread (QtConcurrent) and its
// completion comes back to the UI thread through a watcher this object owns, so a destroyed
// owner never sees it. The snapshot to show is the latest successful load's; a failed load
// shows the empty snapshot and its error. A load that meets a last line still being written
// keeps the shown snapshot and is tried again shortly; the failure shows only when the line is
// still unfinished after a grace time.

#include "snapshot/dashboard_snapshot.h"
#include "snapshot/snapshot_loader.h"
#include "store/clock.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>

namespace zorvane::shell {

class SnapshotLoads : public QObject {
  Q_OBJECT

 public:
  // How a load reports in the status line (which is the owner's).
  enum class Announce {
    all,          // starting message, then the outcome
    none,         // keeps the status message (the re-read after a full system refresh)
    failureOnly,  // only a failure (the first load)
  };

  // What a load asked for; a retry asks the same.
  struct Request {
    bool userTriggered = true;
    Announce announce = Announce::all;
  };

  // A load that has completed, the current one or an older one completing late.
  struct Completion {
    Request request;
    // Null when it failed.
    std::shared_ptr<const snapshot::DashboardSnapshot> snapshot;
    QString error;
    // The own file whose damage failed the load ("positions", "accounts"); empty otherwise.
    QString damagedFile;
    // The latest load started: the shown snapshot and the error are now its.
    bool current = false;
    // A snapshot had been shown before it.
    bool hadSnapshot = false;

    bool ok() const { return snapshot != nullptr; }
  };

  SnapshotLoads(snapshot::SnapshotLoader loader, store::Clock clock, QObject* parent = nullptr);

  // Starts a load; `started` comes before this returns, `completed` later.
  void start(Request request);
  // At quit a load still reading a long history stops at its next part instead of holding up
  // the end of the program.
  void cancelForQuit();

  // True while the latest load has not completed.
  bool loading() const { return loading_; }
  // The latest successful load's snapshot, or the empty one before the first success and after
  // a failed load.
  std::shared_ptr<const snapshot::DashboardSnapshot> snapshot() const;
  // The latest load's error text when it failed.
  const std::optional<QString>& error() const { return error_; }
  // The damaged own file behind the latest load's failure; empty when there is none.
  const QString& damagedFile() const { return damagedFile_; }

 signals:
  void started(const zorvane::shell::SnapshotLoads::Request& request);
  void completed(const zorvane::shell::SnapshotLoads::Completion& completion);

 private:
  struct Outcome {
    std::shared_ptr<const snapshot::DashboardSnapshot> snapshot;
    QString error;
    QString damagedFile;
    // The failure lies only in a last line without its line end (a writer still appending).
    bool unfinishedLine = false;
  };

  void _finish(quint64 id, const Outcome& outcome, Request request);

  snapshot::SnapshotLoader loader_;
  store::Clock clock_;
  quint64 counter_ = 0;
  quint64 currentId_ = 0;
  bool loading_ = false;
  std::shared_ptr<const snapshot::DashboardSnapshot> shown_;
  std::shared_ptr<const snapshot::DashboardSnapshot> empty_;
  std::optional<QString> error_;
  QString damagedFile_;
  // Since when loads have met an unfinished last line.
  QElapsedTimer unfinishedSince_;
  // Read by the loads on worker threads.
  std::shared_ptr<std::atomic<bool>> quitting_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace zorvane::shell
