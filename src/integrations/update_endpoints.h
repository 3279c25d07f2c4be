#pragma once

// Where the update check asks and how the fallback endpoint is pinned. The built-in values live
// in one place (`builtIn()`); tests point a copy at a local server.

#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

#include <chrono>

namespace zorvane::integrations {

struct UpdateEndpoints {
  // Host name of the update server.
  QString serviceDomain;
  // Port of the service domain; the manifest URL names it only when it is not 443.
  int servicePort = 443;
  QString manifestPath = QStringLiteral("/update/manifest");
  // "https://" + a fixed IPv4 address of the same server, no path.
  QString fallbackBaseUrl;
  // SHA-1 of the server certificate seen by the pre-check connection (40 upper-case hex digits).
  QString peerPin;
  // SHA-1 of the certificate the HTTPS client reports as not verifiable on the fallback
  // connection (40 upper-case hex digits).
  QString clientPin;
  // Extra trust anchors for ordinary verification (none in the application).
  QList<QSslCertificate> extraTrustedRoots;
  std::chrono::milliseconds connectTimeout{8000};
  std::chrono::milliseconds responseTimeout{12000};
  // The whole check, both attempts included, ends after this long whatever its state (a body
  // that trickles in byte by byte included).
  std::chrono::milliseconds overallTimeout{30000};
  // A manifest body beyond this many bytes fails the attempt (it is read no further).
  qint64 maxManifestBytes = 1024 * 1024;
  // A response head (status line and header fields, all of them together) beyond this many
  // bytes fails the attempt the same way.
  qint64 maxHeadBytes = 64 * 1024;

  // "https://" + domain (+ ":" + port when not 443) + manifest path.
  QUrl manifestUrl() const;
  QUrl fallbackBase() const { return QUrl(fallbackBaseUrl); }

  // The update server of the application.
  static UpdateEndpoints builtIn();
};

}  // namespace zorvane::integrations
