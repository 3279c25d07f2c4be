#pragma once

// The update check: fetches the update manifest over HTTPS, first under the service domain and,
// when that fails for any reason, once more from the pinned fallback address, and turns the
// manifest into one line of text. It downloads, installs and opens nothing.
//
// Everything runs asynchronously on the thread that owns the checker (the UI thread), driven by
// its event loop: no thread waits and no nested event loop runs. One deadline bounds the whole
// check; at quit (QCoreApplication::aboutToQuit) or when the checker is destroyed, a check under
// way is aborted at once, its replies and sockets closed. Each attempt makes and closes its own
// client; nothing is shared between attempts.

#include "integrations/update_endpoints.h"
#include "integrations/update_error.h"
#include "store/json_values.h"

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslError>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

class QNetworkAccessManager;
class QNetworkReply;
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
  using JsonOutcome = std::variant<store::Json, UpdateError>;
  using JsonDone = std::function<void(const JsonOutcome&)>;

  // GET of a JSON object: the URL first, then its fallback form. A failed fallback reports the
  // first attempt's error.
  void _getJson(const QUrl& url, JsonDone done);

  // The fallback form of a URL under the service domain: the fallback base with the URL's path
  // and query. None for other hosts or an unparsable URL.
  std::optional<QUrl> fallbackApiUrl(const QUrl& url) const;

  // One GET against exactly `url`: 8 s to connect, 12 s until the response head; a status
  // outside 200..299, malformed UTF-8, invalid JSON, a body over the size limit or a redirect
  // that leaves the URL's host fail; a non-object body gives {}.
  void _getJsonOnce(const QUrl& url, JsonDone done);

  // A client for `uri`, owned by `parent`. Only for the pinned fallback endpoint it accepts a
  // certificate that fails ordinary verification, and only as `_acceptsPinnedCertificate` says.
  QNetworkAccessManager* _createNetworkClient(const QUrl& uri, QObject* parent) const;

  // https, host and port of the fallback base.
  bool _isPinnedFallbackUri(const QUrl& uri) const;

  // For the pinned endpoint: a separate TLS connection that takes any certificate and compares
  // its SHA-1 fingerprint with the peer pin; `done` gets the error, or none. Does nothing (but
  // call `done` with none) for other URLs.
  void _verifyPinnedFallbackPeerCertificate(const QUrl& uri,
                                            std::function<void(std::optional<UpdateError>)> done);

  // The certificate handler of the pinned endpoint: the reply must be for `uri`'s host and port,
  // every certificate named by the errors must carry the client pin, and the certificate the
  // server presents on this very connection must carry the peer pin (so the pin binds the
  // connection in use, not only the pre-check's).
  bool _acceptsPinnedCertificate(const QUrl& uri, QNetworkReply* reply,
                                 const QList<QSslError>& errors) const;

  // Whether a redirect from `from` to `to` stays on the endpoint: https, same host, same port.
  static bool _redirectStaysOnEndpoint(const QUrl& from, const QUrl& to);

 private:
  void _finish(const std::variant<QString, UpdateError>& outcome);

  UpdateEndpoints endpoints_;
  // Parent of everything the check under way has open; null when no check runs.
  QPointer<QObject> run_;
  QTimer* deadline_;
  std::shared_ptr<QPromise<QString>> promise_;
  bool deleteWhenDone_ = false;
};

// The first line of a text a server sent (an error page, say), trimmed and cut to 200 characters
// followed by "…" when longer: such text is shown in a one-line notice.
QString _serverTextLine(const QString& text);

// The result line for a decoded manifest (see `_checkForUpdate`).
QString _updateResultText(const store::Json& manifest);

// 1 when `version` is newer than the application version, -1 when older, 0 when equal; parts
// split at ".", each a decimal integer with optional sign, anything else 0, missing parts 0.
int _compareVersion(const QString& version);

// "500 B", "1.50 KB", "10.0 MB": 1 decimal from 10 up, else 2; GB is the largest unit.
QString _formatBytes(long long bytes);

// Every byte as two upper-case hex digits, no separators.
QString _hexFromBytes(const QByteArray& bytes);

}  // namespace zorvane::integrations
