/*
 * Runs one manifest GET as a small state machine driven by signals. start either opens the
 * pre-check socket or sends the request at once; a settled pre-check leads into the request, and
 * the request's signals move phase_ from connecting through awaitingHead and readingBody to
 * decoding. One single-shot timer, limit_, is re-armed with the connect or response limit as the
 * phase changes, and its time-out records the phase it hit. _onFinished turns the ended request
 * into an error or a body through _received, and a body is parsed on a worker thread before
 * _report emits. reported_ makes sure finished is emitted at most once and that cancel suppresses
 * it.
 */
#include "integrations/update_attempt.h"

#include "integrations/failure_text.h"
#include "integrations/update_texts.h"
#include "screens/page/error_text.h"
#include "screens/page/qt_text.h"
#include "store/json_decoding.h"
#include "store/report_error.h"

#include <QFutureWatcher>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QStringDecoder>
#include <QTimer>
#include <QtConcurrentRun>

#include <exception>

namespace zorvane::integrations {

namespace {

constexpr int kHttpsDefaultPort = 443;
// As many redirects as a sane server needs; beyond that the attempt fails.
constexpr int kMaxRedirects = 10;

// Only these statuses with a non-empty Location are followed; any other status, 300 and 304
// included, is handled as a final response.
bool _isRedirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

}  // namespace

UpdateAttempt::UpdateAttempt(QUrl url, const UpdateEndpoints& endpoints, QObject* parent)
    : QObject(parent),
      url_(std::move(url)),
      endpoints_(endpoints),
      pin_(endpoints),
      limit_(new QTimer(this)) {
  // Single-shot: each phase re-arms it with its own limit instead of letting one interval repeat.
  limit_->setSingleShot(true);
  connect(limit_, &QTimer::timeout, this, &UpdateAttempt::_onTimeout);
}

bool UpdateAttempt::_redirectStaysOnEndpoint(const QUrl& from, const QUrl& to) {
  return to.isValid() && to.scheme() == QStringLiteral("https") && !to.host().isEmpty() &&
         to.host().compare(from.host(), Qt::CaseInsensitive) == 0 &&
         to.port(kHttpsDefaultPort) == from.port(kHttpsDefaultPort);
}

void UpdateAttempt::start() {
  // Reported synchronously, so finished can fire before start returns; the caller must connect to
  // it first.
  if (!url_.isValid() || url_.host().isEmpty()) {
    _report(UpdateError(QStringLiteral("无效的更新地址：") + url_.toString()));
    return;
  }
  // Only when pin_ covers this URL does a separate certificate check come before the request.
  if (pin_.covers(url_)) {
    _startPrecheck();
  } else {
    _sendRequest(url_);
  }
}

void UpdateAttempt::cancel() {
  // Set before the aborts, so any finished signal they set off finds reported_ true, and
  // _onFinished and _report emit nothing.
  reported_ = true;
  limit_->stop();
  if (precheck_ != nullptr) {
    precheck_->abort();
  }
  if (request_ != nullptr) {
    request_->abort();
  }
}

// The single exit for every outcome; a later one, such as the timer firing after an error, is
// dropped.
void UpdateAttempt::_report(const Outcome& outcome) {
  if (reported_) {
    return;
  }
  reported_ = true;
  limit_->stop();
  emit finished(outcome);
}

// ---------------------------------------------------------------------------------------------
// The pinned endpoint's pre-check: a TLS connection that takes any certificate, for its
// fingerprint only.

void UpdateAttempt::_startPrecheck() {
  phase_ = Phase::precheck;
  precheck_ = new QSslSocket(this);
  // QueryPeer asks for the peer certificate without making a failed verification fatal by itself;
  // _onPrecheckSslErrors ignores the reported errors as well.
  precheck_->setPeerVerifyMode(QSslSocket::QueryPeer);
  connect(precheck_, &QSslSocket::encrypted, this, &UpdateAttempt::_onPrecheckEncrypted);
  connect(precheck_, &QSslSocket::errorOccurred, this, &UpdateAttempt::_onPrecheckError);
  connect(precheck_, &QSslSocket::disconnected, this, &UpdateAttempt::_onPrecheckDisconnected);
  connect(precheck_, &QSslSocket::sslErrors, this, &UpdateAttempt::_onPrecheckSslErrors);
  // The connect limit covers the whole handshake; on expiry _onTimeout settles the pre-check with
  // a time-out error.
  limit_->start(endpoints_.connectTimeout);
  precheck_->connectToHostEncrypted(url_.host(), static_cast<quint16>(url_.port(kHttpsDefaultPort)));
}

void UpdateAttempt::_onPrecheckEncrypted() {
  // The handshake was allowed with any certificate, so the pin match alone decides; a mismatch
  // ends the attempt before any request is sent.
  if (!pin_.matchesPeer(precheck_->peerCertificate())) {
    _settlePrecheck(
        UpdateError(QStringLiteral("Pinned server certificate mismatch for ") + url_.host()));
  } else {
    _settlePrecheck(std::nullopt);
  }
}

void UpdateAttempt::_onPrecheckError(QAbstractSocket::SocketError error) {
  _settlePrecheck(UpdateError(socketFailureText(error, url_.host(), precheck_->errorString())));
}

void UpdateAttempt::_onPrecheckDisconnected() {
  // A disconnect before the handshake is reported as the remote host closing the connection.
  _settlePrecheck(UpdateError(socketFailureText(QAbstractSocket::RemoteHostClosedError, url_.host(),
                                                precheck_->errorString())));
}

void UpdateAttempt::_onPrecheckSslErrors() {
  // Any certificate is taken here: only its fingerprint matters.
  precheck_->ignoreSslErrors();
}

void UpdateAttempt::_settlePrecheck(std::optional<UpdateError> error) {
  // Settles once: the first of handshake, error, disconnection or time-out.
  if (reported_ || phase_ != Phase::precheck || precheck_ == nullptr) {
    return;
  }
  limit_->stop();
  // precheck_ is cleared first, so a reentrant call stops at the guard above.
  QSslSocket* socket = precheck_;
  precheck_ = nullptr;
  // Disconnected before the abort, so the socket's own error or disconnected signal cannot come
  // back here; deleteLater because this can run inside one of that socket's signals.
  socket->disconnect(this);
  socket->abort();
  socket->deleteLater();
  if (error) {
    _report(*error);
    return;
  }
  // The request makes a new TLS connection of its own, where _onEncrypted checks the pin again.
  _sendRequest(url_);
}

// ---------------------------------------------------------------------------------------------
// The request

void UpdateAttempt::_sendRequest(const QUrl& target) {
  // Every request, each redirect hop included, starts again under the connect limit.
  phase_ = Phase::connecting;
  QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
  if (!endpoints_.extraTrustedRoots.isEmpty()) {
    tls.addCaCertificates(endpoints_.extraTrustedRoots);
  }
  // The head and body caps are enforced inside HttpsGet and come back as headTooLarge and
  // bodyTooLarge failures, which _received reads.
  request_ = new HttpsGet(target, tls,
                          {.maxHeadBytes = endpoints_.maxHeadBytes,
                           .maxBodyBytes = endpoints_.maxManifestBytes},
                          this);
  // Only for the pinned endpoint is a certificate that fails ordinary verification taken, and
  // only as the pin says.
  if (pin_.covers(url_)) {
    connect(request_, &HttpsGet::sslErrors, this, &UpdateAttempt::_onSslErrors);
  }
  connect(request_, &HttpsGet::encrypted, this, &UpdateAttempt::_onEncrypted);
  connect(request_, &HttpsGet::requestSent, this, &UpdateAttempt::_onRequestSent);
  connect(request_, &HttpsGet::headReceived, this, &UpdateAttempt::_onHead);
  connect(request_, &HttpsGet::bodyProgress, this, &UpdateAttempt::_onProgress);
  connect(request_, &HttpsGet::finished, this, &UpdateAttempt::_onFinished);
  limit_->start(endpoints_.connectTimeout);
  request_->start();
}

void UpdateAttempt::_onSslErrors(const QList<QSslError>& errors) {
  // The pin decides from the original URL, the request's current URL and the peer certificate;
  // when it refuses, nothing is ignored and the request fails on its own.
  if (pin_.acceptsCertificateErrors(url_, request_->url(), request_->peerCertificate(), errors)) {
    request_->ignoreSslErrors(errors);
  }
}

void UpdateAttempt::_cut(UpdateError why) {
  // Only the first reason is kept, whether refusal or time-out; this matters because _received
  // reads refused_ before timedOutIn_.
  if (!refused_ && !timedOutIn_) {
    refused_ = std::move(why);
  }
  request_->abort();
  // Called directly so the outcome is reported now; _onFinished disconnects the request, so no
  // second report follows from its finished signal.
  _onFinished();
}

// Reached from both encrypted and requestSent, in either order; once the body is being read, the
// phase and its timer are left alone.
void UpdateAttempt::_awaitHead() {
  if (phase_ != Phase::readingBody) {
    phase_ = Phase::awaitingHead;
    limit_->start(endpoints_.responseTimeout);
  }
}

void UpdateAttempt::_onEncrypted() {
  // On the pinned endpoint every connection must show the pinned certificate, also one that
  // passes ordinary verification.
  if (pin_.covers(url_) && !pin_.matchesPeer(request_->peerCertificate())) {
    _cut(UpdateError(QStringLiteral("Pinned server certificate mismatch for ") + url_.host()));
    return;
  }
  _awaitHead();
}

void UpdateAttempt::_onRequestSent() { _awaitHead(); }

UpdateError UpdateAttempt::_tooLarge() const {
  return UpdateError(QStringLiteral("更新清单超过 %1，已停止读取：%2")
                         .arg(_formatBytes(endpoints_.maxManifestBytes), url_.toString()));
}

UpdateError UpdateAttempt::_headTooLarge() const {
  return UpdateError(QStringLiteral("更新服务器响应头超过 %1，已停止读取：%2")
                         .arg(_formatBytes(endpoints_.maxHeadBytes), url_.toString()));
}

void UpdateAttempt::_onHead() {
  const int status = request_->status();
  const QByteArray location = request_->header("location");
  if (_isRedirect(status) && !location.isEmpty()) {
    // Location is resolved against the URL this hop asked for, so a relative "/m2" after a
    // redirect to "/m1" stays on the same host.
    const QUrl target = request_->url().resolved(QUrl::fromEncoded(location));
    // Compared with url_, the attempt's first URL, not with the previous hop, so every hop must
    // stay on the first host and port.
    if (!_redirectStaysOnEndpoint(url_, target)) {
      _cut(UpdateError(QStringLiteral("更新服务器重定向到其他主机，已拒绝：") +
                       target.toString(QUrl::RemoveUserInfo)));
      return;
    }
    // redirects_ counts across all hops; the eleventh redirect fails the attempt.
    if (++redirects_ > kMaxRedirects) {
      _cut(UpdateError(socketFailureText(QAbstractSocket::UnknownSocketError, url_.host(),
                                         QStringLiteral("Too many redirects"))));
      return;
    }
    // Followed on a connection of its own, which must pass the same checks.
    HttpsGet* previous = request_;
    // Detached before the abort so the old request's finished signal cannot report for the
    // attempt.
    previous->disconnect(this);
    previous->abort();
    previous->deleteLater();
    _sendRequest(target);
    return;
  }
  // The head has arrived. A body that stops flowing for as long as the response limit is given
  // up rather than leaving the attempt hanging; the overall deadline bounds the rest.
  phase_ = Phase::readingBody;
  limit_->start(endpoints_.responseTimeout);
  bool known = false;
  // A missing or non-numeric Content-Length leaves known false; only HttpsGet's body cap then
  // applies.
  const qint64 length = request_->header("content-length").toLongLong(&known);
  if (known && length > endpoints_.maxManifestBytes) {
    _cut(_tooLarge());
  }
}

void UpdateAttempt::_onProgress(qint64) {
  // The body is bounded by the request itself (HttpsGet::Limits).
  if (phase_ == Phase::readingBody) {
    limit_->start(endpoints_.responseTimeout);
  }
}

void UpdateAttempt::_onTimeout() {
  // The pre-check has no request yet, so it settles through its own path; 8000 ms shows as "8"
  // seconds.
  if (phase_ == Phase::precheck) {
    _settlePrecheck(UpdateError(QStringLiteral("连接更新服务器超时（%1 秒）：%2")
                                    .arg(_seconds(endpoints_.connectTimeout), url_.host())));
    return;
  }
  // No request in flight, as while decoding, so there is nothing to abort here.
  if (request_ == nullptr) {
    return;
  }
  // The phase is kept so that _received can word the error by where the time ran out.
  timedOutIn_ = phase_;
  request_->abort();
  _onFinished();
}

// Order of precedence: the attempt's own refusal, then a time-out, then the request's failure
// kind, then the body's size, encoding and status.
std::variant<UpdateError, QByteArray> UpdateAttempt::_received() const {
  if (refused_) {
    return *refused_;
  }
  if (timedOutIn_) {
    switch (*timedOutIn_) {
      case Phase::awaitingHead:
        return UpdateError(QStringLiteral("等待更新服务器响应超时（%1 秒）：%2")
                               .arg(_seconds(endpoints_.responseTimeout), url_.toString()));
      case Phase::readingBody:
        return UpdateError(QStringLiteral("读取更新清单中断：") + url_.toString());
      case Phase::precheck:
      case Phase::connecting:
      case Phase::decoding:
        return UpdateError(QStringLiteral("连接更新服务器超时（%1 秒）：%2")
                               .arg(_seconds(endpoints_.connectTimeout), url_.toString()));
    }
  }
  // Computed before the failure switch because a broken connection is excused once a non-2xx head
  // has arrived.
  const bool success = request_->status() >= 200 && request_->status() <= 299;
  switch (request_->failure()) {
    case HttpsGet::Failure::none:
      break;
    case HttpsGet::Failure::connection:
      // A body that broke off after a refusal still shows what the server said.
      if (request_->status() == 0 || success) {
        return UpdateError(
            socketFailureText(request_->socketError(), url_.host(), request_->errorString()));
      }
      break;
    case HttpsGet::Failure::headTooLarge:
      return _headTooLarge();
    case HttpsGet::Failure::bodyTooLarge:
      return _tooLarge();
    case HttpsGet::Failure::malformed:
      return UpdateError(socketFailureText(QAbstractSocket::UnknownSocketError, url_.host(),
                                           QStringLiteral("Malformed HTTP response: ") +
                                               request_->errorString()));
  }
  const int status = request_->status();
  const QByteArray body = request_->body();
  // Repeats the cap for a body that the request itself did not stop.
  if (body.size() > endpoints_.maxManifestBytes) {
    return _tooLarge();
  }
  // Stateless, so the buffer is decoded as a whole and an unfinished sequence at its end counts as
  // an error.
  QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  const QString text = decoder(body);
  if (decoder.hasError()) {
    return UpdateError(QStringLiteral("更新清单不是有效的 UTF-8：") + url_.toString());
  }
  if (!success) {
    // A proxy's error page is a whole HTML document: only its first line is shown.
    return UpdateError(QStringLiteral("HTTP %1: %2, uri = %3")
                           .arg(status)
                           .arg(_serverTextLine(text), url_.toString()));
  }
  // The raw bytes go on to the parser; the decoded text was only needed for the checks.
  return body;
}

// Reached from the request's finished signal, from _cut and from _onTimeout; the guard makes every
// call after the first return.
void UpdateAttempt::_onFinished() {
  limit_->stop();
  if (reported_ || request_ == nullptr) {
    return;
  }
  std::variant<UpdateError, QByteArray> received = _received();
  // The request goes with its connection, whatever the outcome.
  request_->disconnect(this);
  // deleteLater because this can run inside the request's own signal.
  request_->deleteLater();
  request_ = nullptr;
  if (auto* error = std::get_if<UpdateError>(&received)) {
    _report(*error);
    return;
  }
  // Decoded off the UI thread by the project's own reader (depth limit, linear in the keys, no
  // bytes after a NUL).
  phase_ = Phase::decoding;
  decoded_ = new QFutureWatcher<Outcome>(this);
  connect(decoded_, &QFutureWatcher<Outcome>::finished, this, &UpdateAttempt::_onDecoded);
  // The lambda holds copies of the body and source text, so the worker touches no member of the
  // attempt.
  decoded_->setFuture(QtConcurrent::run([body = std::get<QByteArray>(std::move(received)),
                                         source = url_.toString().toStdString()]() -> Outcome {
    try {
      return store::_mapValue(store::decodeJson(body.toStdString(), source));
    } catch (const store::ReportError& error) {
      return UpdateError(QStringLiteral("更新清单不是有效的 JSON：") +
                         screens::toQString(error.message()));
    } catch (const std::exception& error) {
      return UpdateError(QStringLiteral("更新清单不是有效的 JSON：") + screens::errorText(error));
    }
  }));
}

void UpdateAttempt::_onDecoded() {
  // deleteLater only schedules the deletion, so result() still reads a live watcher; after a
  // cancel, _report drops the result.
  decoded_->deleteLater();
  _report(decoded_->result());
}

}  // namespace zorvane::integrations
