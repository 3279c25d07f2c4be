#pragma once

// The pin of the update server's fallback endpoint: a fixed address whose certificate ordinary
// verification cannot vouch for, so it is taken only by its SHA-1 fingerprints: the server's own
// certificate must be the peer pin, and every certificate the HTTPS client cannot verify must be
// the client pin.

#include "integrations/update_endpoints.h"

#include <QList>
#include <QSslCertificate>
#include <QSslError>
#include <QString>
#include <QUrl>

namespace zorvane::integrations {

class FallbackPin {
 public:
  explicit FallbackPin(const UpdateEndpoints& endpoints);

  // https, host and port of the fallback base.
  bool covers(const QUrl& uri) const;

  // Whether `certificate` is the server certificate the pin names.
  bool matchesPeer(const QSslCertificate& certificate) const;

  // The certificate handler of the pinned endpoint: the connection must be to `uri`'s host and
  // port (`asked` is the URL it was opened for), every certificate named by the errors must
  // carry the client pin, and the certificate the server presents on this very connection
  // (`peer`) must carry the peer pin (so the pin binds the connection in use, not only a
  // pre-check's).
  bool acceptsCertificateErrors(const QUrl& uri, const QUrl& asked, const QSslCertificate& peer,
                                const QList<QSslError>& errors) const;

 private:
  QUrl base_;
  QString peerPin_;
  QString clientPin_;
};

}  // namespace zorvane::integrations
