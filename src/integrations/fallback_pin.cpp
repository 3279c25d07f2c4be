/*
 * Holds the fallback base URL and the two fingerprints taken from UpdateEndpoints, and checks URLs
 * and certificates against them. covers decides whether a request goes to the pinned endpoint.
 * acceptsCertificateErrors then decides, for each TLS error report, whether the connection may go
 * on.
 */
#include "integrations/fallback_pin.h"

#include "integrations/update_texts.h"

#include <QCryptographicHash>

namespace zorvane::integrations {

namespace {

constexpr int kHttpsPort = 443;

QString _fingerprint(const QSslCertificate& certificate) {
  if (certificate.isNull()) {
    return {};
  }
  return _hexFromBytes(certificate.digest(QCryptographicHash::Sha1));
}

}  // namespace

FallbackPin::FallbackPin(const UpdateEndpoints& endpoints)
    : base_(endpoints.fallbackBase()),
      peerPin_(endpoints.peerPin),
      clientPin_(endpoints.clientPin) {}

bool FallbackPin::covers(const QUrl& uri) const {
  return uri.isValid() && base_.isValid() && uri.scheme() == QStringLiteral("https") &&
         !uri.host().isEmpty() && uri.host() == base_.host() &&
         uri.port(kHttpsPort) == base_.port(kHttpsPort);
}

bool FallbackPin::matchesPeer(const QSslCertificate& certificate) const {
  return _fingerprint(certificate) == peerPin_;
}

bool FallbackPin::acceptsCertificateErrors(const QUrl& uri, const QUrl& asked,
                                           const QSslCertificate& peer,
                                           const QList<QSslError>& errors) const {
  // An empty list is never approved: this check exists only to excuse errors.
  if (errors.isEmpty()) {
    return false;
  }
  // The connection must have been opened for the same host and port as `uri`, though the path may
  // differ.
  if (asked.host() != uri.host() || asked.port(kHttpsPort) != uri.port(kHttpsPort)) {
    return false;
  }
  if (!matchesPeer(peer)) {
    return false;
  }
  // A single error whose certificate differs from the client pin refuses the whole list.
  for (const QSslError& error : errors) {
    if (_fingerprint(error.certificate()) != clientPin_) {
      return false;
    }
  }
  return true;
}

}  // namespace zorvane::integrations
