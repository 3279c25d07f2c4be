/*
 * Performs one HTTP/1.1 GET over TLS on a QSslSocket and reads the response with a small state
 * machine. start opens the socket, and once encryption is up the request head is written. Each
 * read appends to pending_ and runs _consume, which moves through the head, fixed-length, chunked
 * or read-until-close states while enforcing the head and body limits. Every ending goes through
 * _end, which detaches and drops the socket; completed and failed endings also emit finished once.
 * Signals are emitted under a QPointer guard, because a slot may abort or delete this object in
 * the middle of parsing.
 */
#include "integrations/https_get.h"

#include "integrations/app_version.h"

#include <QSslSocket>

#include <algorithm>

namespace zorvane::integrations {

namespace {

constexpr int kHttpsGetDefaultPort = 443;
// What the socket holds for us at most before we read it, whatever the server sends.
constexpr qint64 kSocketBufferBytes = 64 * 1024;
// A chunk-size line (hex digits and extensions) longer than this is not one.
constexpr qsizetype kMaxChunkLine = 1024;

QByteArray _requestHead(const QUrl& url) {
  // An empty path becomes "/", the smallest valid request target, and the encoded query follows
  // "?".
  QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
  if (target.isEmpty()) {
    target = "/";
  }
  if (url.hasQuery()) {
    target += '?' + url.query(QUrl::FullyEncoded).toLatin1();
  }
  // Asking for identity encoding and closing the connection means there is no compressed body to
  // decode and no second response on the socket. User info never reaches the Host header.
  return "GET " + target + " HTTP/1.1\r\n" +
         "Host: " + url.authority(QUrl::RemoveUserInfo | QUrl::FullyEncoded).toLatin1() + "\r\n" +
         "Accept: application/json\r\n"
         "Accept-Encoding: identity\r\n"
         "User-Agent: Zorvane/" + QByteArray(kAppVersion.data(), qsizetype(kAppVersion.size())) +
         "\r\n"
         "Connection: close\r\n\r\n";
}

bool _allOf(const QByteArray& text, bool (*accepted)(char)) {
  // An empty text is never accepted, so a blank chunk-size line fails instead of reading as zero.
  return !text.isEmpty() && std::all_of(text.begin(), text.end(), accepted);
}

bool _isDigit(char c) { return c >= '0' && c <= '9'; }

bool _isHexDigit(char c) { return _isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Where the head in `bytes` ends (just past its empty line, LF or CRLF line ends alike); -1 when
// it has not ended yet.
qsizetype _headEnd(const QByteArray& bytes) {
  // Example: for "HTTP/1.1 200 OK\r\n\r\n", the first LF is at 16 and "\r\n" follows at 17 and 18,
  // so the head ends at 19, just past the blank line.
  for (qsizetype at = bytes.indexOf('\n'); at >= 0; at = bytes.indexOf('\n', at + 1)) {
    if (at + 1 < bytes.size() && bytes[at + 1] == '\n') {
      return at + 2;
    }
    if (at + 2 < bytes.size() && bytes[at + 1] == '\r' && bytes[at + 2] == '\n') {
      return at + 3;
    }
  }
  return -1;
}

}  // namespace

HttpsGet::HttpsGet(QUrl url, const QSslConfiguration& tls, Limits limits, QObject* parent)
    : QObject(parent), url_(std::move(url)), tls_(tls), limits_(limits) {}

void HttpsGet::start() {
  socket_ = new QSslSocket(this);
  socket_->setSslConfiguration(tls_);
  socket_->setReadBufferSize(kSocketBufferBytes);
  connect(socket_, &QSslSocket::sslErrors, this, &HttpsGet::sslErrors);
  connect(socket_, &QSslSocket::encrypted, this, &HttpsGet::_onEncrypted);
  connect(socket_, &QSslSocket::readyRead, this, &HttpsGet::_onReadyRead);
  connect(socket_, &QSslSocket::errorOccurred, this, &HttpsGet::_onSocketError);
  connect(socket_, &QSslSocket::disconnected, this, &HttpsGet::_onDisconnected);
  // The port defaults to 443 when the URL names none. The request itself is written only after
  // encrypted fires.
  socket_->connectToHostEncrypted(url_.host(), static_cast<quint16>(url_.port(kHttpsGetDefaultPort)));
}

void HttpsGet::abort() {
  // Setting done first makes every later socket signal and the _consume loop stop. An abort emits
  // no finished.
  state_ = State::done;
  _end();
}

void HttpsGet::ignoreSslErrors(const QList<QSslError>& errors) {
  if (socket_ != nullptr) {
    socket_->ignoreSslErrors(errors);
  }
}

QSslCertificate HttpsGet::peerCertificate() const {
  return socket_ != nullptr ? socket_->peerCertificate() : QSslCertificate();
}

QByteArray HttpsGet::header(const QByteArray& name) const {
  // _parseHead stores field names lower-cased, so lookup ignores case. The first of repeated
  // fields wins, and an absent field gives an empty array.
  const QByteArray wanted = name.toLower();
  for (const auto& [field, value] : fields_) {
    if (field == wanted) {
      return value;
    }
  }
  return {};
}

void HttpsGet::_onEncrypted() {
  // A slot connected to encrypted may abort or delete this object; the guard and the state check
  // then keep the request from being written.
  const QPointer<HttpsGet> self(this);
  emit encrypted();
  if (!self || state_ != State::connecting) {
    return;
  }
  state_ = State::head;
  socket_->write(_requestHead(url_));
  emit requestSent();
}

void HttpsGet::_onReadyRead() {
  // Bytes arriving before the request is sent, or after the end, are left unread.
  if (state_ == State::connecting || state_ == State::done) {
    return;
  }
  pending_ += socket_->readAll();
  _consume();
}

void HttpsGet::_onSocketError(QAbstractSocket::SocketError error) {
  if (state_ == State::done) {
    return;
  }
  if (error == QAbstractSocket::RemoteHostClosedError) {
    // The end of the stream: a body read until the close is complete now.
    _onDisconnected();
    return;
  }
  // socketError_ keeps the socket's own code for the caller, and the text is the socket's error
  // string.
  socketError_ = error;
  _fail(Failure::connection, socket_->errorString());
}

void HttpsGet::_onDisconnected() {
  if (state_ == State::done) {
    return;
  }
  if (state_ != State::connecting) {
    // Bytes that arrived together with the close are parsed first. If that already ends the
    // request, nothing is left to do.
    pending_ += socket_->readAll();
    if (!_consume()) {
      return;
    }
  }
  if (state_ == State::bodyUntilClose) {
    _complete();
    return;
  }
  // Any other state means the response was cut short: still connecting, mid-head, mid-chunk or
  // short of its Content-Length.
  socketError_ = QAbstractSocket::RemoteHostClosedError;
  _fail(Failure::connection, QStringLiteral("The server closed the connection before the "
                                            "response was complete"));
}

// Returns true while the request is still live and needs more input, and false once it has ended.
// Each case either advances state_ and loops, or returns.
bool HttpsGet::_consume() {
  while (true) {
    switch (state_) {
      case State::connecting:
        return true;
      case State::done:
        return false;
      case State::head:
        if (!_readHead()) {
          return state_ != State::done;
        }
        break;
      case State::lengthBody:
      case State::chunkData: {
        if (pending_.isEmpty()) {
          return true;
        }
        // Example: with remaining_ 10 and 25 bytes pending, 10 are taken. The other 15 wait for
        // the chunk's line end and the next size line; for a Content-Length body they are dropped
        // on completion.
        const qsizetype take = qsizetype(std::min<qint64>(remaining_, pending_.size()));
        if (!_appendBody(pending_.left(take))) {
          return false;
        }
        pending_.remove(0, take);
        remaining_ -= take;
        if (remaining_ == 0) {
          if (state_ == State::lengthBody) {
            _complete();
            return false;
          }
          state_ = State::chunkEnd;
        }
        break;
      }
      case State::bodyUntilClose: {
        // Everything pending is body here, and the request ends only when the server disconnects.
        const QByteArray bytes = std::exchange(pending_, QByteArray());
        return bytes.isEmpty() || _appendBody(bytes);
      }
      case State::chunkSize: {
        const qsizetype end = pending_.indexOf('\n');
        if (end < 0) {
          if (pending_.size() > kMaxChunkLine) {
            _fail(Failure::malformed, QStringLiteral("chunk size line too long"));
            return false;
          }
          return true;
        }
        QByteArray line = pending_.left(end);
        pending_.remove(0, end + 1);
        // Chunk extensions (after ";") say nothing this reader needs.
        if (const qsizetype extension = line.indexOf(';'); extension >= 0) {
          line.truncate(extension);
        }
        line = line.trimmed();
        bool ok = false;
        // At most 15 hex digits fit a qint64 (16^15 is 2^60), so toLongLong cannot overflow.
        // Example: "1a;name=x" becomes "1a", which gives size 26.
        const qint64 size = line.size() <= 15 && _allOf(line, _isHexDigit) ? line.toLongLong(&ok, 16) : 0;
        if (!ok) {
          _fail(Failure::malformed, QStringLiteral("invalid chunk size"));
          return false;
        }
        remaining_ = size;
        // A zero size marks the last chunk, and trailers follow it.
        state_ = size == 0 ? State::trailers : State::chunkData;
        break;
      }
      case State::chunkEnd:
        if (pending_.startsWith("\r\n")) {
          pending_.remove(0, 2);
        } else if (pending_.startsWith('\n')) {
          pending_.remove(0, 1);
        } else if (pending_.isEmpty() || pending_ == "\r") {
          return true;
        } else {
          _fail(Failure::malformed, QStringLiteral("chunk not followed by a line end"));
          return false;
        }
        state_ = State::chunkSize;
        break;
      case State::trailers: {
        // Trailer fields are read past and count towards the head's limit.
        const qsizetype end = pending_.indexOf('\n');
        // With no full line yet, or a line that would pass the limit, the request fails only if
        // what is already held passes it; otherwise it waits.
        if (end < 0 || headBytes_ + end + 1 > limits_.maxHeadBytes) {
          if (headBytes_ + pending_.size() > limits_.maxHeadBytes) {
            _fail(Failure::headTooLarge);
            return false;
          }
          return true;
        }
        const QByteArray line = pending_.left(end);
        pending_.remove(0, end + 1);
        headBytes_ += end + 1;
        if (line.isEmpty() || line == "\r") {
          _complete();
          return false;
        }
        break;
      }
    }
  }
}

bool HttpsGet::_readHead() {
  const qsizetype end = _headEnd(pending_);
  // headBytes_ already counts any earlier interim heads, so several "100 Continue" responses share
  // one limit.
  if ((end < 0 ? headBytes_ + pending_.size() : headBytes_ + end) > limits_.maxHeadBytes) {
    _fail(Failure::headTooLarge);
    return false;
  }
  if (end < 0) {
    return false;
  }
  const QByteArray head = pending_.left(end);
  // Only the head is removed; body bytes already received stay in pending_ for the body states.
  pending_.remove(0, end);
  headBytes_ += end;
  if (!_parseHead(head)) {
    return false;
  }
  if (status_ >= 100 && status_ < 200) {
    // An interim response ("100 Continue"); the real one follows.
    status_ = 0;
    fields_.clear();
    return true;
  }
  const QPointer<HttpsGet> self(this);
  emit headReceived();
  if (!self || state_ == State::done) {
    return false;
  }
  const QByteArray length = header("content-length");
  // 204 and 304 responses carry no body under HTTP, whatever the head says.
  if (status_ == 204 || status_ == 304) {
    _complete();
    return false;
  }
  // Chunked coding takes precedence over Content-Length, and the token may appear anywhere in the
  // value.
  if (header("transfer-encoding").toLower().contains("chunked")) {
    state_ = State::chunkSize;
  } else if (!length.isEmpty()) {
    bool ok = false;
    // Up to 18 digits stays below 10^18, inside qint64; longer values or values with non-digits
    // are malformed. A Content-Length of 0 completes at once with an empty body.
    remaining_ = length.size() <= 18 && _allOf(length, _isDigit) ? length.toLongLong(&ok) : 0;
    if (!ok) {
      _fail(Failure::malformed, QStringLiteral("invalid Content-Length"));
      return false;
    }
    if (remaining_ == 0) {
      _complete();
      return false;
    }
    state_ = State::lengthBody;
  } else {
    state_ = State::bodyUntilClose;
  }
  return true;
}

bool HttpsGet::_parseHead(const QByteArray& head) {
  QList<QByteArray> lines = head.split('\n');
  for (QByteArray& line : lines) {
    if (line.endsWith('\r')) {
      line.chop(1);
    }
  }
  // split yields at least one element, so front() exists even for an empty head.
  const QByteArray& statusLine = lines.front();
  // "HTTP/1.1 200 OK": the version, a space, three digits, then a space or the end.
  const QByteArray code = statusLine.mid(9, 3);
  // Example: "HTTP/1.1 404 Not Found" passes, with the space at index 8, "404" at 9 to 11 and a
  // space at 12. A bare "HTTP/1.1 200" passes as well.
  if (!statusLine.startsWith("HTTP/1.") || statusLine.size() < 12 || statusLine[8] != ' ' ||
      !_allOf(code, _isDigit) || (statusLine.size() > 12 && statusLine[12] != ' ')) {
    _fail(Failure::malformed, QStringLiteral("invalid status line"));
    return false;
  }
  status_ = code.toInt();
  fields_.clear();
  // Blank lines are skipped, including the empty line that ends the head.
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QByteArray& line = lines[i];
    if (line.isEmpty()) {
      continue;
    }
    if (line.front() == ' ' || line.front() == '\t') {
      // A folded line continues the field before it.
      if (fields_.empty()) {
        _fail(Failure::malformed, QStringLiteral("invalid header field"));
        return false;
      }
      fields_.back().second += ' ' + line.trimmed();
      continue;
    }
    const qsizetype colon = line.indexOf(':');
    const QByteArray name = line.left(colon).toLower();
    // colon is -1 when the line has no colon and 0 when the name is empty; whitespace inside a
    // name is refused too.
    if (colon <= 0 || name.contains(' ') || name.contains('\t')) {
      _fail(Failure::malformed, QStringLiteral("invalid header field"));
      return false;
    }
    fields_.emplace_back(name, line.mid(colon + 1).trimmed());
  }
  return true;
}

bool HttpsGet::_appendBody(const QByteArray& bytes) {
  // The limit is checked before appending, so body_ never grows past maxBodyBytes.
  if (body_.size() + bytes.size() > limits_.maxBodyBytes) {
    _fail(Failure::bodyTooLarge);
    return false;
  }
  body_ += bytes;
  const QPointer<HttpsGet> self(this);
  // A slot receiving the progress may abort or delete this object, and the guard catches that.
  emit bodyProgress(body_.size());
  return self && state_ != State::done;
}

void HttpsGet::_complete() {
  state_ = State::done;
  failure_ = Failure::none;
  _end();
  emit finished();
}

void HttpsGet::_fail(Failure failure, const QString& why) {
  state_ = State::done;
  failure_ = failure;
  if (!why.isEmpty()) {
    errorString_ = why;
  }
  _end();
  emit finished();
}

void HttpsGet::_end() {
  pending_.clear();
  if (socket_ != nullptr) {
    QSslSocket* socket = socket_;
    socket_ = nullptr;
    // The socket is detached before abort, so its own disconnected or error signals cannot reach
    // this object again. deleteLater lets a socket whose signal is still being delivered finish
    // first.
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
  }
}

}  // namespace zorvane::integrations
