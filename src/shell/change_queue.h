#pragma once

// The user's changes to the project's files (holdings, watchlist, accounts, settings, the
// disclaimer), written one at a time in the order they were asked for, each on a worker thread:
// two changes of the same file never race, and the UI thread never waits for a write.
//
// A change's completion comes back to the UI thread through a watcher owned by the queue, so a
// destroyed queue never sees it.

#include "store/stock_report_repository.h"

#include <QObject>
#include <QString>

#include <deque>
#include <functional>

namespace zorvane::shell {

class ChangeQueue : public QObject {
  Q_OBJECT

 public:
  using Change = std::function<void(const store::StockReportRepository&)>;
  // Gets the failure's text, null on success.
  using Done = std::function<void(const QString& error)>;

  explicit ChangeQueue(store::StockReportRepository repository, QObject* parent = nullptr);

  // Queues `change`; when it has run, a failure is announced as `failurePrefix` + its text, then
  // `done` runs, then the next change starts.
  void enqueue(Change change, const QString& failurePrefix, Done done);

  // True while a change is being written or waiting to be written.
  bool pending() const { return running_ || !waiting_.empty(); }

 signals:
  void failed(const QString& message);
  // A change was refused because the own file it would rewrite is damaged (`fileKind`, the
  // damage's account naming the newest good copy); comes after `failed`.
  void refusedOnDamagedFile(const QString& fileKind, const QString& damage);

 private:
  struct Pending {
    Change change;
    QString failurePrefix;
    Done done;
  };

  void _startNext();

  store::StockReportRepository repository_;
  bool running_ = false;
  std::deque<Pending> waiting_;
};

}  // namespace zorvane::shell
