#pragma once

// One GET of the update manifest against exactly one URL, on connections of its own (HttpsGet):
// 8 s to connect, 12 s until the response head and between pieces of the body; a status outside
// 200..299, malformed UTF-8, invalid JSON, a head or a body over its size limit or a redirect
// that leaves the URL's host fail the attempt; a non-object body gives {}. A redirect that stays
// on the endpoint is followed (at most 10). On the pinned fallback endpoint a separate TLS
// connection first checks the server's certificate against the pin, and the request's own
// connection must show it too.
//
// The attempt reports once through `finished` (possibly before `start` returns), unless it is
// cancelled first. The body is decoded off the UI thread.

#include "integrations/fallback_pin.h"
#include "integrations/https_get.h"
#include "integrations/update_endpoints.h"
#include "integrations/update_error.h"
#include "store/json_values.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslError>
#include <QUrl>

#include <optional>
#include <variant>

class QSslSocket;
class QTimer;

template <typename T>
class QFutureWatcher;

namespace zorvane::integrations {

class UpdateAttempt : public QObject {
  Q_OBJECT

 public:
  // What an attempt ends with: the decoded object, or the error.
  using Outcome = std::variant<store::Json, UpdateError>;

  UpdateAttempt(QUrl url, const UpdateEndpoints& endpoints, QObject* parent = nullptr);

  void start();

  // Ends the attempt without a report: its connections are closed at once.
  void cancel();

  // Whether a redirect from `from` to `to` stays on the endpoint: https, same host, same port.
  static bool _redirectStaysOnEndpoint(const QUrl& from, const QUrl& to);

 signals:
  void finished(const zorvane::integrations::UpdateAttempt::Outcome& outcome);

 private slots:
  void _onPrecheckEncrypted();
  void _onPrecheckError(QAbstractSocket::SocketError error);
  void _onPrecheckDisconnected();
  void _onPrecheckSslErrors();
  void _onSslErrors(const QList<QSslError>& errors);
  void _onEncrypted();
  void _onRequestSent();
  void _onHead();
  void _onProgress(qint64 received);
  void _onTimeout();
  void _onFinished();
  void _onDecoded();

 private:
  enum class Phase { precheck, connecting, awaitingHead, readingBody, decoding };

  void _startPrecheck();
  // The pre-check's one outcome: its error, or none to go on with the request.
  void _settlePrecheck(std::optional<UpdateError> error);
  // A GET of `target`: the URL itself, or where it redirected to.
  void _sendRequest(const QUrl& target);
  // Aborts the request; the attempt fails with `why` unless it already has a reason.
  void _cut(UpdateError why);
  void _awaitHead();
  UpdateError _tooLarge() const;
  UpdateError _headTooLarge() const;
  // The finished reply's error, or the body to decode.
  std::variant<UpdateError, QByteArray> _received() const;
  void _report(const Outcome& outcome);

  QUrl url_;
  UpdateEndpoints endpoints_;
  FallbackPin pin_;
  Phase phase_ = Phase::precheck;
  bool reported_ = false;
  QTimer* limit_;
  QPointer<QSslSocket> precheck_;
  QPointer<HttpsGet> request_;
  int redirects_ = 0;
  QFutureWatcher<Outcome>* decoded_ = nullptr;
  std::optional<Phase> timedOutIn_;
  // Why the request was cut short by the attempt itself.
  std::optional<UpdateError> refused_;
};

}  // namespace zorvane::integrations
