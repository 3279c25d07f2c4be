#include "shell/change_queue.h"

#include "screens/page/error_text.h"
#include "screens/page/save_failure.h"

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
  auto* watcher = new QFutureWatcher<QString>(this);
  connect(watcher, &QFutureWatcher<QString>::finished, this,
          [this, watcher, prefix = next.failurePrefix, done = next.done] {
            const QString error = watcher->result();
            watcher->deleteLater();
            running_ = false;
            if (!error.isNull()) {
              emit failed(prefix + screens::SaveFailure::of(error).reason);
            }
            if (done) done(error);
            _startNext();
          });
  watcher->setFuture(
      QtConcurrent::run([repository = repository_, change = std::move(next.change)]() -> QString {
        try {
          change(repository);
          return QString();
        } catch (const std::exception& error) {
          // An empty text still counts as a failure (it is not null).
          return screens::errorText(error);
        } catch (...) {
          return QStringLiteral("未知错误");
        }
      }));
}

}  // namespace zorvane::shell
