#pragma once

// One HTTPS GET on a TLS connection of its own (HTTP/1.1, "Connection: close"), whose response
// head and body are read here, each up to a limit. QNetworkAccessManager (Qt 6.4) gathers a
// response head without any limit and tells nothing before it is complete, so a server that
// never ends its head fills memory until a time limit ends the request; here the head is cut at
// its limit as the body is.
//
// It follows no redirect (the caller looks at the status and "Location") and asks for no
// compression. The outcome comes once through `finished`, never from inside `start`, unless
// `abort` comes first.

#include <QAbstractSocket>
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>
#include <QUrl>

#include <utility>
#include <vector>

class QSslSocket;

namespace zorvane::integrations {

class HttpsGet : public QObject {
  Q_OBJECT

 public:
  struct Limits {
    qint64 maxHeadBytes = 64 * 1024;
    qint64 maxBodyBytes = 1024 * 1024;
  };

  enum class Failure {
    none,
    connection,    // the socket's own error: socketError(), errorString()
    headTooLarge,  // the head went on past maxHeadBytes
    bodyTooLarge,  // the body went on past maxBodyBytes
    malformed,     // not an HTTP/1.x response as read here; errorString() says where
  };

  HttpsGet(QUrl url, const QSslConfiguration& tls, Limits limits, QObject* parent = nullptr);

  void start();
  // Closes the connection at once; nothing more is reported.
  void abort();
  // From a receiver of `sslErrors`: the handshake goes on despite exactly these errors.
  void ignoreSslErrors(const QList<QSslError>& errors);

  const QUrl& url() const { return url_; }
  QSslCertificate peerCertificate() const;
  // The response's status; 0 until its head has been read.
  int status() const { return status_; }
  // The first header field of that name (any case); empty when there is none.
  QByteArray header(const QByteArray& name) const;
  const QByteArray& body() const { return body_; }
  Failure failure() const { return failure_; }
  QAbstractSocket::SocketError socketError() const { return socketError_; }
  QString errorString() const { return errorString_; }

 signals:
  void sslErrors(const QList<QSslError>& errors);
  void encrypted();
  void requestSent();
  // Status and header fields are known.
  void headReceived();
  void bodyProgress(qint64 received);
  void finished();

 private:
  enum class State { connecting, head, lengthBody, chunkSize, chunkData, chunkEnd, trailers,
                     bodyUntilClose, done };

  void _onEncrypted();
  void _onReadyRead();
  void _onSocketError(QAbstractSocket::SocketError error);
  void _onDisconnected();
  // Works through `pending_`; false once the get has ended.
  bool _consume();
  bool _readHead();
  bool _parseHead(const QByteArray& head);
  bool _appendBody(const QByteArray& bytes);
  void _complete();
  void _fail(Failure failure, const QString& why = QString());
  void _end();

  QUrl url_;
  QSslConfiguration tls_;
  Limits limits_;
  QPointer<QSslSocket> socket_;
  State state_ = State::connecting;
  QByteArray pending_;
  qint64 headBytes_ = 0;
  int status_ = 0;
  std::vector<std::pair<QByteArray, QByteArray>> fields_;
  qint64 remaining_ = 0;
  QByteArray body_;
  Failure failure_ = Failure::none;
  QAbstractSocket::SocketError socketError_ = QAbstractSocket::UnknownSocketError;
  QString errorString_;
};

}  // namespace zorvane::integrations
