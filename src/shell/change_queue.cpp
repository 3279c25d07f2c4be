/*
 * Runs changes to the own files one at a time on a worker thread, in the order they were enqueued.
 * enqueue appends to waiting_, and _startNext starts the front change only when none is running.
 * The finished handler clears running_, reports the outcome, calls done and then starts the next,
 * so at most one change is in flight.
 */
#include "shell/change_queue.h"

#include "screens/page/error_text.h"
#include "screens/page/save_failure.h"
#include "shell/own_file_failure.h"

#include <QFutureWatcher>
#include <QtConcurrentRun>

#include <exception>

namespace zorvane::shell {

ChangeQueue::ChangeQueue(store::StockReportRepository repository, QObject* parent)
    : QObject(parent), repository_(std::move(repository)) {}

void ChangeQueue::enqueue(Change change, const QString& failurePrefix, Done done) {
  waiting_.push_back({std::move(change), failurePrefix, std::move(done)});
  _startNext();
}

void ChangeQueue::_startNext() {
  if (running_ || waiting_.empty()) {
    return;
  }
  running_ = true;
  Pending next = std::move(waiting_.front());
  waiting_.pop_front();
  auto* watcher = new QFutureWatcher<OwnFileFailure>(this);
  connect(watcher, &QFutureWatcher<OwnFileFailure>::finished, this,
          [this, watcher, prefix = next.failurePrefix, done = next.done] {
            const OwnFileFailure outcome = watcher->result();
            const QString error = outcome.text;
            watcher->deleteLater();
            // running_ is cleared before done runs, so a change that done enqueues can start at
            // once; the _startNext below then returns early.
            running_ = false;
            // A null text means success. An empty but non-null text still emits failed.
            if (!error.isNull()) {
              emit failed(prefix + screens::SaveFailure::of(error).reason);
            }
            if (!outcome.damagedFile.isEmpty()) {
              emit refusedOnDamagedFile(outcome.damagedFile, outcome.damage);
            }
            if (done) done(error);
            _startNext();
          });
  watcher->setFuture(
      QtConcurrent::run([repository = repository_, change = std::move(next.change)]() -> OwnFileFailure {
        try {
          change(repository);
          return {};
        } catch (const std::exception& error) {
          // An empty text still counts as a failure (it is not null). A change refused over a
          // damaged own file names the copy that could replace it.
          return OwnFileFailure::of(error, repository.layout());
        } catch (...) {
          // An exception not derived from std::exception reports a fixed text and no damaged file.
          return {.text = QStringLiteral("未知错误"), .damagedFile = {}, .damage = {}};
        }
      }));
}

}  // namespace zorvane::shell
