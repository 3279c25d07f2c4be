/*
 * Runs one update check at a time on the owning thread. _checkForUpdate creates a promise and a
 * fresh run_ object, arms the overall deadline and asks _getJson for the manifest URL. _getJson
 * tries that URL and, when it fails, its fallback form, each as an UpdateAttempt parented to run_.
 * Every way a check ends (result, error, deadline, abort or quit) goes through _finish, which
 * clears run_, cancels the attempts still under it and settles the promise once.
 */
#include "integrations/update_checker.h"

#include "integrations/update_error.h"
#include "integrations/update_texts.h"

#include <QCoreApplication>
#include <QPromise>
#include <QTimer>

#include <exception>

namespace zorvane::integrations {

UpdateChecker::UpdateChecker(UpdateEndpoints endpoints, QObject* parent)
    : QObject(parent), endpoints_(std::move(endpoints)), deadline_(new QTimer(this)) {
  deadline_->setSingleShot(true);
  // Armed once per check, not per attempt, so it bounds both attempts together.
  connect(deadline_, &QTimer::timeout, this, [this] {
    _finish(UpdateError(QStringLiteral("检查更新超时（%1 秒）").arg(_seconds(endpoints_.overallTimeout))));
  });
  if (QCoreApplication* application = QCoreApplication::instance()) {
    // Quitting aborts the check so its future fails instead of staying unfinished.
    connect(application, &QCoreApplication::aboutToQuit, this, &UpdateChecker::abort);
  }
}

UpdateChecker::~UpdateChecker() {
  // Cleared so that _finish does not schedule deleteLater on an object already being destroyed.
  deleteWhenDone_ = false;
  abort();
}

QFuture<QString> UpdateChecker::_checkForUpdate() {
  // A non-null run_ means a check is under way; the second caller gets a future that has already
  // failed, and the running check goes on untouched.
  if (run_ != nullptr) {
    QPromise<QString> busy;
    busy.start();
    busy.setException(std::make_exception_ptr(UpdateError(QStringLiteral("更新检查正在进行"))));
    busy.finish();
    return busy.future();
  }
  // Held through shared_ptr so _finish can move it out before finishing, which leaves promise_
  // empty for the next check.
  promise_ = std::make_shared<QPromise<QString>>();
  promise_->start();
  QFuture<QString> future = promise_->future();
  // A new parent for each check, so cancelling its children reaches exactly this check's attempts.
  run_ = new QObject(this);
  deadline_->start(endpoints_.overallTimeout);
  _getJson(endpoints_.manifestUrl(), [this](const JsonOutcome& outcome) {
    if (const auto* manifest = std::get_if<store::Json>(&outcome)) {
      _finish(_updateResultText(*manifest));
    } else {
      _finish(std::get<UpdateError>(outcome));
    }
  });
  return future;
}

QFuture<QString> UpdateChecker::checkOnce(UpdateEndpoints endpoints) {
  // Parented to the application so the checker outlives its caller until it deletes itself.
  auto* checker = new UpdateChecker(std::move(endpoints), QCoreApplication::instance());
  checker->deleteWhenDone_ = true;
  return checker->_checkForUpdate();
}

void UpdateChecker::abort() {
  if (run_ != nullptr) {
    _finish(UpdateError(QStringLiteral("更新检查已中止")));
  }
}

void UpdateChecker::_finish(const std::variant<QString, UpdateError>& outcome) {
  if (run_ == nullptr) {
    return;
  }
  deadline_->stop();
  QObject* run = run_;
  run_ = nullptr;
  // No attempt of this run reports from here on; each closes its reply and sockets now.
  for (UpdateAttempt* attempt : run->findChildren<UpdateAttempt*>()) {
    attempt->cancel();
  }
  // deleteLater because _finish may run inside an attempt's finished signal.
  run->deleteLater();
  const std::shared_ptr<QPromise<QString>> promise = std::move(promise_);
  if (const auto* text = std::get_if<QString>(&outcome)) {
    promise->addResult(*text);
  } else {
    promise->setException(std::make_exception_ptr(std::get<UpdateError>(outcome)));
  }
  promise->finish();
  if (deleteWhenDone_) {
    deleteLater();
  }
}

void UpdateChecker::_attempt(const QUrl& url, JsonDone done) {
  // A fallback asked for after the check has ended is not made, and its done is never called.
  if (run_ == nullptr) {
    return;
  }
  auto* attempt = new UpdateAttempt(url, endpoints_, run_);
  connect(attempt, &UpdateAttempt::finished, this, std::move(done));
  attempt->start();
}

void UpdateChecker::_getJson(const QUrl& url, JsonDone done) {
  _attempt(url, [this, url, done](const JsonOutcome& first) {
    if (std::holds_alternative<store::Json>(first)) {
      done(first);
      return;
    }
    const std::optional<QUrl> fallback = fallbackApiUrl(url);
    if (!fallback) {
      done(first);
      return;
    }
    _attempt(*fallback, [done, first](const JsonOutcome& second) {
      // The fallback's own error is dropped: the domain attempt's error says more.
      done(std::holds_alternative<store::Json>(second) ? second : first);
    });
  });
}

std::optional<QUrl> UpdateChecker::fallbackApiUrl(const QUrl& url) const {
  if (!url.isValid() || url.host().isEmpty() ||
      url.host().compare(endpoints_.serviceDomain, Qt::CaseInsensitive) != 0) {
    return std::nullopt;
  }
  QUrl fallback = endpoints_.fallbackBase();
  if (!fallback.isValid()) {
    return std::nullopt;
  }
  // User info and fragment are dropped, and path and query are replaced, so only the base's
  // scheme, host and port remain. A service-domain URL with path /update/manifest and query x=1
  // becomes the base with that path and query.
  fallback.setUserInfo(QString());
  fallback.setFragment(QString());
  fallback.setPath(url.path(QUrl::FullyEncoded), QUrl::TolerantMode);
  if (url.hasQuery()) {
    fallback.setQuery(url.query(QUrl::FullyEncoded), QUrl::TolerantMode);
  } else {
    // Cleared explicitly so that no query from the base URL is kept.
    fallback.setQuery(QString());
  }
  return fallback;
}

}  // namespace zorvane::integrations
