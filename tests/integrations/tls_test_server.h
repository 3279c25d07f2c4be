#pragma once

// A tiny HTTPS server on 127.0.0.1 for the update check tests. Each connection gets the next
// certificate chain of the list (the last one repeats), reads one request head and answers with
// the configured reply. The server runs on the thread that owns it.

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>

namespace zorvane::integrations::testing {

struct ServerIdentity {
  QList<QSslCertificate> chain;  // leaf first
  QSslKey key;
};

class TlsTestServer : public QTcpServer {
  Q_OBJECT

 public:
  enum class Mode {
    respond,        // the status and body below, with Content-Length
    hangAfterHead,  // TLS and request fine, never answers
    noHandshake,    // accepts TCP but never speaks TLS
    endlessBody,    // a 200 head without a length, then body bytes for as long as it is read
    trickle,        // a 200 head with a large length, then one body byte per trickle interval
    endlessHeaders,     // a 200 status line, then header lines for as long as they are read
    endlessHeaderLine,  // a 200 status line, then one header line that never ends
  };

  // How a `respond` answer marks where its body ends.
  enum class Framing {
    contentLength,  // Content-Length, then the connection closes
    chunked,        // Transfer-Encoding: chunked, small chunks with extensions, and a trailer
    untilClose,     // no length at all: the body ends when the connection does
    afterContinue,  // an interim "100 Continue" first, then as contentLength, LF line ends
  };

  explicit TlsTestServer(QList<ServerIdentity> identities, QObject* parent = nullptr);

  // Listens on `address` (127.0.0.1 unless given) at a free port.
  bool start(const QHostAddress& address = QHostAddress(QHostAddress::LocalHost));

  void respondWith(int status, QByteArray body) {
    mode_ = Mode::respond;
    status_ = status;
    body_ = std::move(body);
  }
  void setMode(Mode mode) { mode_ = mode; }
  void setFraming(Framing framing) { framing_ = framing; }
  // The next request is answered with "302 Found" to `location`; later ones as configured.
  void redirectOnceTo(QByteArray location) { redirectTo_ = std::move(location); }
  void setTrickleIntervalMs(int ms) { trickleMs_ = ms; }

  // Connections accepted, finished TLS handshakes and request heads received so far.
  int connections() const { return connections_; }
  int handshakes() const { return handshakes_; }
  int requests() const { return requests_; }
  QByteArray lastRequestHead() const { return lastRequestHead_; }

 protected:
  void incomingConnection(qintptr descriptor) override;

 private:
  QList<ServerIdentity> identities_;
  int connections_ = 0;
  Mode mode_ = Mode::respond;
  Framing framing_ = Framing::contentLength;
  int status_ = 200;
  QByteArray body_;
  int handshakes_ = 0;
  int requests_ = 0;
  QByteArray lastRequestHead_;
  QByteArray redirectTo_;
  int trickleMs_ = 100;
};

// A port on 127.0.0.1 where nothing listens (a server was bound there and closed).
quint16 refusedLoopbackPort();

}  // namespace zorvane::integrations::testing
