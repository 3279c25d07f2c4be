#pragma once

// The update check: fetches the update manifest over HTTPS, first under the service domain and,
// when that fails for any reason, once more from the pinned fallback address, and turns the
// manifest into one line of text. It downloads, installs and opens nothing.
//
// Everything runs asynchronously on the thread that owns the checker (the UI thread), driven by
// its event loop: no thread waits and no nested event loop runs. One deadline bounds the whole
// check; at quit (QCoreApplication::aboutToQuit) or when the checker is destroyed, a check under
// way is aborted at once, its replies and sockets closed. Each attempt makes and closes its own
// client (UpdateAttempt); nothing is shared between attempts.

#include "integrations/update_attempt.h"
#include "integrations/update_endpoints.h"
#include "integrations/update_error.h"

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

class QTimer;

template <typename T>
class QPromise;

namespace zorvane::integrations {

class UpdateChecker : public QObject {
  Q_OBJECT

 public:
  explicit UpdateChecker(UpdateEndpoints endpoints = UpdateEndpoints::builtIn(),
                         QObject* parent = nullptr);
  ~UpdateChecker() override;

  const UpdateEndpoints& endpoints() const { return endpoints_; }

  // Starts the check. The future finishes with the result line, or fails with UpdateError when
  // the manifest cannot be fetched, the overall deadline passes or the check is aborted. One
  // check at a time: a call while one runs fails at once.
  QFuture<QString> _checkForUpdate();

  // One check on a checker of its own (a child of the application) that deletes itself when
  // the check has ended.
  static QFuture<QString> checkOnce(UpdateEndpoints endpoints = UpdateEndpoints::builtIn());

  // Ends the check under way now: every reply and socket is aborted and the check fails with
  // "更新检查已中止". Nothing happens when no check runs.
  void abort();

  bool running() const { return run_ != nullptr; }

  // What a fetch ends with: the decoded object, or the error.
  using JsonOutcome = UpdateAttempt::Outcome;
  using JsonDone = std::function<void(const JsonOutcome&)>;

  // GET of a JSON object: the URL first, then its fallback form. A failed fallback reports the
  // first attempt's error.
  void _getJson(const QUrl& url, JsonDone done);

  // The fallback form of a URL under the service domain: the fallback base with the URL's path
  // and query. None for other hosts or an unparsable URL.
  std::optional<QUrl> fallbackApiUrl(const QUrl& url) const;

 private:
  void _finish(const std::variant<QString, UpdateError>& outcome);
  // One attempt (see UpdateAttempt) under the check under way; `done` gets its outcome.
  void _attempt(const QUrl& url, JsonDone done);

  UpdateEndpoints endpoints_;
  // Parent of everything the check under way has open; null when no check runs.
  QPointer<QObject> run_;
  QTimer* deadline_;
  std::shared_ptr<QPromise<QString>> promise_;
  bool deleteWhenDone_ = false;
};

}  // namespace zorvane::integrations
