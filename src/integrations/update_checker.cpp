#include "integrations/update_checker.h"

#include "integrations/app_version.h"
#include "integrations/update_error.h"
#include "shell/qt_text.h"
#include "store/json_file.h"
#include "store/report_error.h"
#include "store/text_formats.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFutureWatcher>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPromise>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QStringDecoder>
#include <QStringList>
#include <QTimer>
#include <QtConcurrentRun>

#include <cmath>
#include <exception>
#include <limits>

namespace zorvane::integrations {

namespace {

constexpr int kHttpsPort = 443;

QString _fingerprint(const QSslCertificate& certificate) {
  if (certificate.isNull()) {
    return {};
  }
  return _hexFromBytes(certificate.digest(QCryptographicHash::Sha1));
}

// A decimal integer with an optional sign; anything else (or out of range) reads as 0.
long long _versionPart(const QString& part) {
  if (part.isEmpty()) {
    return 0;
  }
  qsizetype start = 0;
  if (part.front() == u'+' || part.front() == u'-') {
    start = 1;
  }
  if (start == part.size()) {
    return 0;
  }
  for (qsizetype i = start; i < part.size(); ++i) {
    if (part[i] < u'0' || part[i] > u'9') {
      return 0;
    }
  }
  bool ok = false;
  const long long value = part.toLongLong(&ok, 10);
  return ok ? value : 0;
}

std::vector<long long> _versionParts(const QString& version) {
  std::vector<long long> parts;
  for (const QString& part : version.split(u'.')) {
    parts.push_back(_versionPart(part));
  }
  return parts;
}

// "download_size_bytes" rounded to the nearest integer (halves away from zero); non-finite
// values read as 0 and huge ones are held at the largest count.
long long _sizeValue(const store::Json& value) {
  const double number = store::_numberValue(value);
  if (!std::isfinite(number)) {
    return 0;
  }
  const double rounded = std::round(number);
  if (rounded >= 9.0e18) {
    return std::numeric_limits<long long>::max();
  }
  if (rounded <= -9.0e18) {
    return std::numeric_limits<long long>::min();
  }
  return static_cast<long long>(rounded);
}

QString _seconds(std::chrono::milliseconds duration) {
  return QString::number(static_cast<double>(duration.count()) / 1000.0);
}

// Closes whatever `run` still has open, synchronously: replies first, then plain sockets.
void _abortEverything(QObject* run) {
  for (QNetworkReply* reply : run->findChildren<QNetworkReply*>()) {
    reply->abort();
  }
  for (QAbstractSocket* socket : run->findChildren<QAbstractSocket*>()) {
    socket->abort();
  }
}

}  // namespace

UpdateChecker::UpdateChecker(UpdateEndpoints endpoints, QObject* parent)
    : QObject(parent), endpoints_(std::move(endpoints)), deadline_(new QTimer(this)) {
  deadline_->setSingleShot(true);
  connect(deadline_, &QTimer::timeout, this, [this] {
    _finish(UpdateError(QStringLiteral("检查更新超时（%1 秒）").arg(_seconds(endpoints_.overallTimeout))));
  });
  if (QCoreApplication* application = QCoreApplication::instance()) {
    connect(application, &QCoreApplication::aboutToQuit, this, &UpdateChecker::abort);
  }
}

UpdateChecker::~UpdateChecker() {
  deleteWhenDone_ = false;
  abort();
}

QFuture<QString> UpdateChecker::_checkForUpdate() {
  if (run_ != nullptr) {
    QPromise<QString> busy;
    busy.start();
    busy.setException(std::make_exception_ptr(UpdateError(QStringLiteral("更新检查正在进行"))));
    busy.finish();
    return busy.future();
  }
  promise_ = std::make_shared<QPromise<QString>>();
  promise_->start();
  QFuture<QString> future = promise_->future();
  run_ = new QObject(this);
  deadline_->start(endpoints_.overallTimeout);
  _getJson(endpoints_.manifestUrl(), [this](const JsonOutcome& outcome) {
    if (const auto* manifest = std::get_if<store::Json>(&outcome)) {
      _finish(_updateResultText(*manifest));
    } else {
      _finish(std::get<UpdateError>(outcome));
    }
  });
  return future;
}

QFuture<QString> UpdateChecker::checkOnce(UpdateEndpoints endpoints) {
  auto* checker = new UpdateChecker(std::move(endpoints), QCoreApplication::instance());
  checker->deleteWhenDone_ = true;
  return checker->_checkForUpdate();
}

void UpdateChecker::abort() {
  if (run_ != nullptr) {
    _finish(UpdateError(QStringLiteral("更新检查已中止")));
  }
}

void UpdateChecker::_finish(const std::variant<QString, UpdateError>& outcome) {
  if (run_ == nullptr) {
    return;
  }
  deadline_->stop();
  QObject* run = run_;
  run_ = nullptr;  // every callback of this run is stale from here on
  _abortEverything(run);
  run->deleteLater();
  const std::shared_ptr<QPromise<QString>> promise = std::move(promise_);
  if (const auto* text = std::get_if<QString>(&outcome)) {
    promise->addResult(*text);
  } else {
    promise->setException(std::make_exception_ptr(std::get<UpdateError>(outcome)));
  }
  promise->finish();
  if (deleteWhenDone_) {
    deleteLater();
  }
}

void UpdateChecker::_getJson(const QUrl& url, JsonDone done) {
  _getJsonOnce(url, [this, url, done](const JsonOutcome& first) {
    if (std::holds_alternative<store::Json>(first)) {
      done(first);
      return;
    }
    const std::optional<QUrl> fallback = fallbackApiUrl(url);
    if (!fallback) {
      done(first);
      return;
    }
    _getJsonOnce(*fallback, [done, first](const JsonOutcome& second) {
      // The fallback's own error is dropped: the domain attempt's error says more.
      done(std::holds_alternative<store::Json>(second) ? second : first);
    });
  });
}

std::optional<QUrl> UpdateChecker::fallbackApiUrl(const QUrl& url) const {
  if (!url.isValid() || url.host().isEmpty() ||
      url.host().compare(endpoints_.serviceDomain, Qt::CaseInsensitive) != 0) {
    return std::nullopt;
  }
  QUrl fallback = endpoints_.fallbackBase();
  if (!fallback.isValid()) {
    return std::nullopt;
  }
  fallback.setUserInfo(QString());
  fallback.setFragment(QString());
  fallback.setPath(url.path(QUrl::FullyEncoded), QUrl::TolerantMode);
  if (url.hasQuery()) {
    fallback.setQuery(url.query(QUrl::FullyEncoded), QUrl::TolerantMode);
  } else {
    fallback.setQuery(QString());
  }
  return fallback;
}

bool UpdateChecker::_isPinnedFallbackUri(const QUrl& uri) const {
  const QUrl base = endpoints_.fallbackBase();
  return uri.isValid() && base.isValid() && uri.scheme() == QStringLiteral("https") &&
         !uri.host().isEmpty() && uri.host() == base.host() &&
         uri.port(kHttpsPort) == base.port(kHttpsPort);
}

bool UpdateChecker::_redirectStaysOnEndpoint(const QUrl& from, const QUrl& to) {
  return to.isValid() && to.scheme() == QStringLiteral("https") && !to.host().isEmpty() &&
         to.host().compare(from.host(), Qt::CaseInsensitive) == 0 &&
         to.port(kHttpsPort) == from.port(kHttpsPort);
}

void UpdateChecker::_verifyPinnedFallbackPeerCertificate(
    const QUrl& uri, std::function<void(std::optional<UpdateError>)> done) {
  if (!_isPinnedFallbackUri(uri)) {
    done(std::nullopt);
    return;
  }
  QPointer<QObject> run = run_;
  if (run == nullptr) {
    return;
  }
  auto* socket = new QSslSocket(run);
  // Any certificate is taken here: only its fingerprint matters.
  socket->setPeerVerifyMode(QSslSocket::QueryPeer);
  auto* limit = new QTimer(socket);
  limit->setSingleShot(true);
  // Settles once: the first of handshake, error, disconnection or time-out.
  const auto settle = [this, run, socket, done](std::optional<UpdateError> error) {
    if (run == nullptr || run != run_ || socket->property("settled").toBool()) {
      return;
    }
    socket->setProperty("settled", true);
    socket->abort();
    socket->deleteLater();
    done(std::move(error));
  };
  connect(socket, &QSslSocket::encrypted, socket, [this, socket, uri, settle] {
    if (_fingerprint(socket->peerCertificate()) != endpoints_.peerPin) {
      settle(UpdateError(QStringLiteral("Pinned server certificate mismatch for ") + uri.host()));
    } else {
      settle(std::nullopt);
    }
  });
  connect(socket, &QSslSocket::errorOccurred, socket,
          [socket, uri, settle](QAbstractSocket::SocketError error) {
            settle(UpdateError(socketFailureText(error, uri.host(), socket->errorString())));
          });
  connect(socket, &QSslSocket::disconnected, socket, [socket, uri, settle] {
    settle(UpdateError(socketFailureText(QAbstractSocket::RemoteHostClosedError, uri.host(),
                                         socket->errorString())));
  });
  connect(socket, &QSslSocket::sslErrors, socket,
          [socket](const QList<QSslError>&) { socket->ignoreSslErrors(); });
  connect(limit, &QTimer::timeout, socket, [this, uri, settle] {
    settle(UpdateError(QStringLiteral("连接更新服务器超时（%1 秒）：%2")
                           .arg(_seconds(endpoints_.connectTimeout), uri.host())));
  });
  limit->start(endpoints_.connectTimeout);
  socket->connectToHostEncrypted(uri.host(), static_cast<quint16>(uri.port(kHttpsPort)));
}

QNetworkAccessManager* UpdateChecker::_createNetworkClient(const QUrl& uri, QObject* parent) const {
  auto* client = new QNetworkAccessManager(parent);
  client->setAutoDeleteReplies(false);
  if (_isPinnedFallbackUri(uri)) {
    QObject::connect(client, &QNetworkAccessManager::sslErrors, client,
                     [this, uri](QNetworkReply* reply, const QList<QSslError>& errors) {
                       if (_acceptsPinnedCertificate(uri, reply, errors)) {
                         reply->ignoreSslErrors(errors);
                       }
                     });
  }
  return client;
}

bool UpdateChecker::_acceptsPinnedCertificate(const QUrl& uri, QNetworkReply* reply,
                                              const QList<QSslError>& errors) const {
  if (reply == nullptr || errors.isEmpty()) {
    return false;
  }
  const QUrl asked = reply->url();
  if (asked.host() != uri.host() || asked.port(kHttpsPort) != uri.port(kHttpsPort)) {
    return false;
  }
  if (_fingerprint(reply->sslConfiguration().peerCertificate()) != endpoints_.peerPin) {
    return false;
  }
  for (const QSslError& error : errors) {
    if (_fingerprint(error.certificate()) != endpoints_.clientPin) {
      return false;
    }
  }
  return true;
}

void UpdateChecker::_getJsonOnce(const QUrl& url, JsonDone done) {
  if (!url.isValid() || url.host().isEmpty()) {
    done(UpdateError(QStringLiteral("无效的更新地址：") + url.toString()));
    return;
  }
  QPointer<QObject> run = run_;
  if (run == nullptr) {
    return;
  }
  _verifyPinnedFallbackPeerCertificate(url, [this, run, url, done](std::optional<UpdateError> error) {
    if (run == nullptr || run != run_) {
      return;
    }
    if (error) {
      done(*error);
      return;
    }
    QNetworkAccessManager* client = _createNetworkClient(url, run);
    QNetworkRequest request(url);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    if (!endpoints_.extraTrustedRoots.isEmpty()) {
      tls.addCaCertificates(endpoints_.extraTrustedRoots);
    }
    request.setSslConfiguration(tls);
    // Each redirect is looked at: only one that stays on this endpoint is followed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    QNetworkReply* reply = client->get(request);

    enum class Phase { connecting, awaitingHead, readingBody };
    struct State {
      Phase phase = Phase::connecting;
      std::optional<Phase> timedOutIn;
      std::optional<UpdateError> refused;  // why the attempt was cut short by us
    };
    auto state = std::make_shared<State>();
    auto* limit = new QTimer(client);
    limit->setSingleShot(true);
    const auto cut = [reply, state](UpdateError why) {
      if (!state->refused && !state->timedOutIn) {
        state->refused = std::move(why);
      }
      reply->abort();
    };
    connect(limit, &QTimer::timeout, client, [reply, state] {
      state->timedOutIn = state->phase;
      reply->abort();
    });
    const auto awaitHead = [this, state, limit] {
      if (state->phase != Phase::readingBody) {
        state->phase = Phase::awaitingHead;
        limit->start(endpoints_.responseTimeout);
      }
    };
    connect(reply, &QNetworkReply::encrypted, client, [this, url, reply, cut, awaitHead] {
      // On the pinned endpoint every connection must show the pinned certificate, also one
      // that passes ordinary verification.
      if (_isPinnedFallbackUri(url) &&
          _fingerprint(reply->sslConfiguration().peerCertificate()) != endpoints_.peerPin) {
        cut(UpdateError(QStringLiteral("Pinned server certificate mismatch for ") + url.host()));
        return;
      }
      awaitHead();
    });
    connect(reply, &QNetworkReply::requestSent, client, awaitHead);
    connect(reply, &QNetworkReply::redirected, client, [url, reply, cut](const QUrl& target) {
      if (_redirectStaysOnEndpoint(url, target)) {
        emit reply->redirectAllowed();
      } else {
        cut(UpdateError(QStringLiteral("更新服务器重定向到其他主机，已拒绝：") +
                        target.toString(QUrl::RemoveUserInfo)));
      }
    });
    const qint64 cap = endpoints_.maxManifestBytes;
    const auto tooLarge = [cap, url] {
      return UpdateError(QStringLiteral("更新清单超过 %1，已停止读取：%2")
                             .arg(_formatBytes(cap), url.toString()));
    };
    connect(reply, &QNetworkReply::metaDataChanged, client, [this, reply, state, limit, cap, cut, tooLarge] {
      // The head has arrived. A body that stops flowing for as long as the response limit is
      // given up rather than leaving the attempt hanging; the overall deadline bounds the rest.
      state->phase = Phase::readingBody;
      limit->start(endpoints_.responseTimeout);
      const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
      if (length.isValid() && length.toLongLong() > cap) {
        cut(tooLarge());
      }
    });
    connect(reply, &QNetworkReply::downloadProgress, client,
            [this, state, limit, cap, cut, tooLarge](qint64 received, qint64) {
              if (received > cap) {
                cut(tooLarge());
                return;
              }
              if (state->phase == Phase::readingBody) {
                limit->start(endpoints_.responseTimeout);
              }
            });
    connect(reply, &QNetworkReply::finished, client, [this, run, url, reply, client, state, limit, done] {
      limit->stop();
      if (run == nullptr || run != run_) {
        return;
      }
      // The client goes with its connections, whatever the outcome.
      client->clearConnectionCache();
      client->deleteLater();
      // Either the attempt's error, or the body to decode.
      std::variant<UpdateError, QByteArray> received = [&]() -> std::variant<UpdateError, QByteArray> {
        if (state->refused) {
          return *state->refused;
        }
        if (state->timedOutIn) {
          switch (*state->timedOutIn) {
            case Phase::connecting:
              return UpdateError(QStringLiteral("连接更新服务器超时（%1 秒）：%2")
                                     .arg(_seconds(endpoints_.connectTimeout), url.toString()));
            case Phase::awaitingHead:
              return UpdateError(QStringLiteral("等待更新服务器响应超时（%1 秒）：%2")
                                     .arg(_seconds(endpoints_.responseTimeout), url.toString()));
            case Phase::readingBody:
              return UpdateError(QStringLiteral("读取更新清单中断：") + url.toString());
          }
        }
        const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!statusAttribute.isValid()) {
          return UpdateError(networkFailureText(reply->error(), url.host(), reply->errorString()));
        }
        const int status = statusAttribute.toInt();
        const QByteArray body = reply->readAll();
        const bool success = status >= 200 && status <= 299;
        if (success && reply->error() != QNetworkReply::NoError) {
          // The head said yes but the body broke off.
          return UpdateError(networkFailureText(reply->error(), url.host(), reply->errorString()));
        }
        if (body.size() > endpoints_.maxManifestBytes) {
          return UpdateError(QStringLiteral("更新清单超过 %1，已停止读取：%2")
                                 .arg(_formatBytes(endpoints_.maxManifestBytes), url.toString()));
        }
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        const QString text = decoder(body);
        if (decoder.hasError()) {
          return UpdateError(QStringLiteral("更新清单不是有效的 UTF-8：") + url.toString());
        }
        if (!success) {
          // A proxy's error page is a whole HTML document: only its first line is shown.
          return UpdateError(QStringLiteral("HTTP %1: %2, uri = %3")
                                 .arg(status)
                                 .arg(_serverTextLine(text), url.toString()));
        }
        return body;
      }();
      if (auto* error = std::get_if<UpdateError>(&received)) {
        done(*error);
        return;
      }
      // Decoded off the UI thread by the project's own reader (depth limit, linear in the keys,
      // no bytes after a NUL); the outcome counts only while this check still runs.
      auto* decoded = new QFutureWatcher<JsonOutcome>(run);
      connect(decoded, &QFutureWatcher<JsonOutcome>::finished, run, [this, run, decoded, done] {
        decoded->deleteLater();
        if (run == nullptr || run != run_) {
          return;
        }
        done(decoded->result());
      });
      decoded->setFuture(QtConcurrent::run(
          [body = std::get<QByteArray>(std::move(received)), source = url.toString().toStdString()]()
              -> JsonOutcome {
            try {
              return store::_mapValue(store::decodeJson(body.toStdString(), source));
            } catch (const store::ReportError& error) {
              return UpdateError(QStringLiteral("更新清单不是有效的 JSON：") +
                                 QString::fromStdString(error.message()));
            } catch (const std::exception& error) {
              return UpdateError(QStringLiteral("更新清单不是有效的 JSON：") +
                                 QString::fromUtf8(error.what()));
            }
          }));
    });
    limit->start(endpoints_.connectTimeout);
  });
}

QString _serverTextLine(const QString& text) {
  constexpr qsizetype kMaxCharacters = 200;
  qsizetype end = 0;
  while (end < text.size() && text[end] != u'\n' && text[end] != u'\r') ++end;
  QString line = text.left(end).trimmed();
  if (line.size() <= kMaxCharacters) {
    return line;
  }
  qsizetype cut = kMaxCharacters;
  // Never half a surrogate pair.
  if (line[cut - 1].isHighSurrogate()) --cut;
  return line.left(cut) + QStringLiteral("…");
}

QString _updateResultText(const store::Json& manifest) {
  const QString version = shell::toQString(store::_stringValue(store::_field(manifest, "version")));
  if (version.isEmpty()) {
    return QStringLiteral("更新清单无 version 字段");
  }
  const QString downloadUrl =
      shell::toQString(store::_stringValue(store::_field(manifest, "download_url")));
  const QString sha256 =
      shell::toQString(store::_stringValue(store::_field(manifest, "download_sha256")));
  const long long size = _sizeValue(store::_field(manifest, "download_size_bytes"));
  const QString notes = shell::toQString(store::_stringValue(store::_field(manifest, "notes")));

  QString tail;
  if (!downloadUrl.isEmpty()) {
    tail += QStringLiteral(" · ") + downloadUrl;
  }
  if (size > 0) {
    tail += QStringLiteral(" · ") + _formatBytes(size);
  }
  if (!sha256.isEmpty()) {
    tail += QStringLiteral(" · SHA256 ") + sha256.left(12) + QStringLiteral("...");
  }
  if (!notes.isEmpty()) {
    tail += QStringLiteral(" · ") + notes;
  }
  if (_compareVersion(version) > 0) {
    return QStringLiteral("发现新版本 ") + version + tail;
  }
  return QStringLiteral("当前已是最新版本 ") +
         QString::fromUtf8(kAppVersion.data(), static_cast<qsizetype>(kAppVersion.size())) + tail;
}

int _compareVersion(const QString& version) {
  const std::vector<long long> offered = _versionParts(version);
  const std::vector<long long> current = _versionParts(
      QString::fromUtf8(kAppVersion.data(), static_cast<qsizetype>(kAppVersion.size())));
  const std::size_t length = std::max(offered.size(), current.size());
  for (std::size_t i = 0; i < length; ++i) {
    const long long a = i < offered.size() ? offered[i] : 0;
    const long long b = i < current.size() ? current[i] : 0;
    if (a != b) {
      return a > b ? 1 : -1;
    }
  }
  return 0;
}

QString _formatBytes(long long bytes) {
  if (bytes < 1024) {
    return QString::number(bytes) + QStringLiteral(" B");
  }
  static const QStringList units = {QStringLiteral("KB"), QStringLiteral("MB"),
                                    QStringLiteral("GB")};
  double value = static_cast<double>(bytes) / 1024.0;
  int unit = 0;
  while (value >= 1024.0 && unit < units.size() - 1) {
    value /= 1024.0;
    ++unit;
  }
  const std::string number = store::formatNumber(value, value >= 10.0 ? 1 : 2);
  return shell::toQString(number) + QStringLiteral(" ") + units[unit];
}

QString _hexFromBytes(const QByteArray& bytes) {
  return QString::fromLatin1(bytes.toHex()).toUpper();
}

}  // namespace zorvane::integrations
