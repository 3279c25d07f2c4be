#pragma once

// The update check: fetches the update manifest over HTTPS, first under the service domain and,
// when that fails for any reason, once more from the pinned fallback address, and turns the
// manifest into one line of text. It downloads, installs and opens nothing.
//
// The network calls block the calling thread on their own event loop: run them off the UI thread
// (QtConcurrent::run). Each attempt makes and closes its own client; nothing is shared.

#include "integrations/update_endpoints.h"
#include "store/json_values.h"

#include <QByteArray>
#include <QList>
#include <QSslError>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace zorvane::integrations {

class UpdateChecker {
 public:
  explicit UpdateChecker(UpdateEndpoints endpoints = UpdateEndpoints::builtIn());

  const UpdateEndpoints& endpoints() const { return endpoints_; }

  // The result line for the manifest; throws UpdateError when the manifest cannot be fetched.
  QString _checkForUpdate() const;

  // GET of a JSON object: the URL first, then its fallback form. A failed fallback reports the
  // first attempt's error.
  store::Json _getJson(const QUrl& url) const;

  // The fallback form of a URL under the service domain: the fallback base with the URL's path
  // and query. None for other hosts or an unparsable URL.
  std::optional<QUrl> fallbackApiUrl(const QUrl& url) const;

  // One GET against exactly `url`: 8 s to connect, 12 s until the response head; a status
  // outside 200..299, malformed UTF-8 or invalid JSON fail; a non-object body gives {}.
  store::Json _getJsonOnce(const QUrl& url) const;

  // A client for `uri`. Only for the pinned fallback endpoint it accepts a certificate that fails
  // ordinary verification, and only as `_acceptsPinnedCertificate` says.
  std::unique_ptr<QNetworkAccessManager> _createNetworkClient(const QUrl& uri) const;

  // https, host and port of the fallback base.
  bool _isPinnedFallbackUri(const QUrl& uri) const;

  // For the pinned endpoint: a separate TLS connection that takes any certificate and compares
  // its SHA-1 fingerprint with the peer pin. Does nothing for other URLs.
  void _verifyPinnedFallbackPeerCertificate(const QUrl& uri) const;

  // The certificate handler of the pinned endpoint: the reply must be for `uri`'s host and port,
  // every certificate named by the errors must carry the client pin, and the certificate the
  // server presents on this very connection must carry the peer pin (so the pin binds the
  // connection in use, not only the pre-check's).
  bool _acceptsPinnedCertificate(const QUrl& uri, QNetworkReply* reply,
                                 const QList<QSslError>& errors) const;

 private:
  UpdateEndpoints endpoints_;
};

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
