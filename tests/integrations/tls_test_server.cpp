/*
 * Serves scripted HTTPS replies to one request per connection. incomingConnection wraps each
 * accepted descriptor in a QSslSocket owned by the server and picks that connection's identity. It
 * then buffers decrypted bytes until a full request head arrives and answers according to a
 * pending redirect, then mode_, then framing_. The counters and lastRequestHead_ are updated from
 * these socket callbacks and read through the header's accessors.
 */
#include "tls_test_server.h"

#include <QHostAddress>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTimer>

namespace zorvane::integrations::testing {

namespace {

// Statuses not listed get the phrase "Status"; the numeric code in the status line is unchanged.
QByteArray _reasonPhrase(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 404:
      return "Not Found";
    case 500:
      return "Internal Server Error";
    case 503:
      return "Service Unavailable";
    default:
      return "Status";
  }
}

}  // namespace

TlsTestServer::TlsTestServer(QList<ServerIdentity> identities, QObject* parent)
    : QTcpServer(parent), identities_(std::move(identities)) {}

// Port 0 asks the system for a free port; serverPort() reports which one was taken.
bool TlsTestServer::start(const QHostAddress& address) { return listen(address, 0); }

void TlsTestServer::incomingConnection(qintptr descriptor) {
  // Parenting the socket to the server frees it with the server even if the client never
  // disconnects.
  auto* socket = new QSslSocket(this);
  if (!socket->setSocketDescriptor(descriptor)) {
    socket->deleteLater();
    return;
  }
  // The identity index is capped at the last entry. With two identities, connections 0, 1 and 2
  // use indices 0, 1 and 1.
  const ServerIdentity& identity =
      identities_[std::min<qsizetype>(connections_, identities_.size() - 1)];
  // Counted before the noHandshake return, so connections() includes connections that never start
  // TLS.
  ++connections_;
  QObject::connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
  if (mode_ == Mode::noHandshake) {
    return;  // keeps the socket open and silent
  }
  QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
  configuration.setLocalCertificateChain(identity.chain);
  configuration.setPrivateKey(identity.key);
  // The server neither requests nor checks a client certificate.
  configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
  socket->setSslConfiguration(configuration);
  QObject::connect(socket, &QSslSocket::encrypted, this, [this] { ++handshakes_; });
  // The head buffer lives on the heap so successive readyRead calls share it. It is freed when the
  // socket is destroyed.
  auto* head = new QByteArray;
  QObject::connect(socket, &QObject::destroyed, [head] { delete head; });
  QObject::connect(socket, &QSslSocket::readyRead, this, [this, socket, head] {
    head->append(socket->readAll());
    // Nothing is answered until the blank line ending the head has arrived, possibly across
    // several reads.
    if (!head->contains("\r\n\r\n") || head->isEmpty()) {
      return;
    }
    ++requests_;
    lastRequestHead_ = *head;
    head->clear();
    if (!redirectTo_.isEmpty()) {
      socket->write("HTTP/1.1 302 Found\r\nLocation: " + redirectTo_ +
                    "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
      // Clearing the target makes only the next request redirect.
      redirectTo_.clear();
      socket->disconnectFromHost();
      return;
    }
    if (mode_ == Mode::hangAfterHead) {
      return;
    }
    if (mode_ == Mode::endlessBody || mode_ == Mode::endlessHeaders ||
        mode_ == Mode::endlessHeaderLine) {
      QByteArray chunk;
      if (mode_ == Mode::endlessBody) {
        socket->write(
            "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n");
        chunk = QByteArray(64 * 1024, ' ');
      } else if (mode_ == Mode::endlessHeaders) {
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n");
        // Each filler line is about 113 bytes. Lines are added until the chunk reaches 64 KiB, and
        // no blank line ever ends the head.
        for (int i = 0; chunk.size() < 64 * 1024; ++i) {
          chunk += "X-Filler-" + QByteArray::number(i) + ": " + QByteArray(100, 'f') + "\r\n";
        }
      } else {
        // The header line has no CRLF, so the 'f' bytes that follow extend it indefinitely.
        socket->write("HTTP/1.1 200 OK\r\nX-Filler: ");
        chunk = QByteArray(64 * 1024, 'f');
      }
      // Another chunk whenever the last one has gone out, until the client hangs up.
      QObject::connect(socket, &QSslSocket::encryptedBytesWritten, socket, [socket, chunk] {
        // A new chunk is queued only once both the plain and encrypted buffers are empty, so at
        // most one chunk waits at a time.
        if (socket->encryptedBytesToWrite() == 0 && socket->bytesToWrite() == 0) {
          socket->write(chunk);
        }
      });
      socket->write(chunk);
      return;
    }
    if (mode_ == Mode::trickle) {
      socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100000\r\n\r\n");
      // The timer is a child of the socket, so it stops when the socket is deleted.
      auto* drip = new QTimer(socket);
      QObject::connect(drip, &QTimer::timeout, socket, [socket] { socket->write(" "); });
      drip->start(trickleMs_);
      return;
    }
    const QByteArray statusLine =
        "HTTP/1.1 " + QByteArray::number(status_) + " " + _reasonPhrase(status_) + "\r\n";
    QByteArray response;
    switch (framing_) {
      case Framing::contentLength:
        response = statusLine + "Content-Type: application/json\r\nContent-Length: " +
                   QByteArray::number(body_.size()) + "\r\nConnection: close\r\n\r\n" + body_;
        break;
      case Framing::chunked:
        response = statusLine + "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n";
        // The body goes out in 7-byte pieces, each with its hex size and a piece=offset extension.
        // A 10-byte body gives "7;piece=0", then "3;piece=7", then the final 0 chunk with a
        // trailer.
        for (qsizetype at = 0; at < body_.size(); at += 7) {
          const QByteArray piece = body_.mid(at, 7);
          response += QByteArray::number(piece.size(), 16) + ";piece=" + QByteArray::number(at) +
                      "\r\n" + piece + "\r\n";
        }
        response += "0\r\nX-Trailer: done\r\n\r\n";
        break;
      case Framing::untilClose:
        response = statusLine + "Content-Type: application/json\r\nConnection: close\r\n\r\n" + body_;
        break;
      case Framing::afterContinue:
        // chopped(2) strips the status line's CRLF so every line ends in a bare LF. "  second" is
        // a folded continuation of X-Folded.
        response = "HTTP/1.1 100 Continue\n\n" + statusLine.chopped(2) +
                   "\nContent-Type: application/json\nX-Folded: first\n  second\nContent-Length: " +
                   QByteArray::number(body_.size()) + "\n\n" + body_;
        break;
    }
    socket->write(response);
    socket->disconnectFromHost();
  });
  // Starts the server-side handshake; readyRead then delivers only decrypted request bytes.
  socket->startServerEncryption();
}

// Binds an ephemeral loopback port and closes it again, so a connect to that port is refused.
quint16 refusedLoopbackPort() {
  QTcpServer probe;
  probe.listen(QHostAddress(QHostAddress::LocalHost), 0);
  const quint16 port = probe.serverPort();
  probe.close();
  return port;
}

}  // namespace zorvane::integrations::testing
