#pragma once

// The outcome of work the settings page runs off the UI thread: its text, or the error's text.
// `_runOffUiThread` runs such work and hands the outcome back on the owner's thread.

#include "screens/page/error_text.h"

#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QtConcurrentRun>

#include <exception>

namespace zorvane::screens {

struct BackgroundOutcome {
  bool ok = true;
  QString text;
};

// Runs `work`, which returns its text, and keeps how it ended.
template <typename Work>
BackgroundOutcome _captureOutcome(const Work& work) {
  try {
    return {true, work()};
  } catch (const std::exception& error) {
    return {false, errorText(error)};
  } catch (...) {
    return {false, QStringLiteral("未知错误")};
  }
}

// Runs `work` off the UI thread and hands its outcome to `done` on `owner`'s thread, unless
// `owner` is gone by then.
template <typename Work, typename Done>
void _runOffUiThread(QObject* owner, Work work, Done done) {
  auto* watcher = new QFutureWatcher<BackgroundOutcome>(owner);
  QObject::connect(watcher, &QFutureWatcherBase::finished, owner, [watcher, done] {
    watcher->deleteLater();
    done(watcher->result());
  });
  watcher->setFuture(QtConcurrent::run([work] { return _captureOutcome(work); }));
}

}  // namespace zorvane::screens
