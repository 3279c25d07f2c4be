#include "integrations/update_checker.h"

#include "integrations/app_version.h"
#include "integrations/update_error.h"
#include "store/text_formats.h"

#include <QCryptographicHash>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QStringDecoder>
#include <QStringList>
#include <QTimer>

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

QString _qs(const std::string& text) { return QString::fromStdString(text); }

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

// Runs `loop` unless `done` already holds.
template <typename Done>
void _runUntil(QEventLoop& loop, Done done) {
  if (!done()) {
    loop.exec();
  }
}

}  // namespace

UpdateChecker::UpdateChecker(UpdateEndpoints endpoints) : endpoints_(std::move(endpoints)) {}

QString UpdateChecker::_checkForUpdate() const {
  return _updateResultText(_getJson(endpoints_.manifestUrl()));
}

store::Json UpdateChecker::_getJson(const QUrl& url) const {
  std::exception_ptr first;
  try {
    return _getJsonOnce(url);
  } catch (...) {
    first = std::current_exception();
  }
  const std::optional<QUrl> fallback = fallbackApiUrl(url);
  if (!fallback) {
    std::rethrow_exception(first);
  }
  try {
    return _getJsonOnce(*fallback);
  } catch (...) {
    // The fallback's own error is dropped: the domain attempt's error says more.
    std::rethrow_exception(first);
  }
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

void UpdateChecker::_verifyPinnedFallbackPeerCertificate(const QUrl& uri) const {
  if (!_isPinnedFallbackUri(uri)) {
    return;
  }
  QSslSocket socket;
  // Any certificate is taken here: only its fingerprint matters.
  socket.setPeerVerifyMode(QSslSocket::QueryPeer);
  QEventLoop loop;
  QTimer limit;
  limit.setSingleShot(true);
  bool timedOut = false;
  QObject::connect(&socket, &QSslSocket::encrypted, &loop, &QEventLoop::quit);
  QObject::connect(&socket, &QSslSocket::errorOccurred, &loop, &QEventLoop::quit);
  QObject::connect(&socket, &QSslSocket::disconnected, &loop, &QEventLoop::quit);
  QObject::connect(&socket, &QSslSocket::sslErrors, &socket,
                   [&socket](const QList<QSslError>&) { socket.ignoreSslErrors(); });
  QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
    timedOut = true;
    loop.quit();
  });
  socket.connectToHostEncrypted(uri.host(), static_cast<quint16>(uri.port(kHttpsPort)));
  limit.start(endpoints_.connectTimeout);
  _runUntil(loop, [&] {
    return socket.isEncrypted() || socket.state() == QAbstractSocket::UnconnectedState;
  });
  const bool established = socket.isEncrypted();
  const QString seen = established ? _fingerprint(socket.peerCertificate()) : QString();
  const QString reason = socket.errorString();
  socket.abort();
  if (!established) {
    throw UpdateError(timedOut ? QStringLiteral("连接更新服务器超时：%1").arg(uri.host())
                               : QStringLiteral("%1: %2").arg(reason, uri.host()));
  }
  if (seen != endpoints_.peerPin) {
    throw UpdateError(QStringLiteral("Pinned server certificate mismatch for ") + uri.host());
  }
}

std::unique_ptr<QNetworkAccessManager> UpdateChecker::_createNetworkClient(const QUrl& uri) const {
  auto client = std::make_unique<QNetworkAccessManager>();
  client->setAutoDeleteReplies(false);
  if (_isPinnedFallbackUri(uri)) {
    QObject::connect(client.get(), &QNetworkAccessManager::sslErrors, client.get(),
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

store::Json UpdateChecker::_getJsonOnce(const QUrl& url) const {
  if (!url.isValid() || url.host().isEmpty()) {
    throw UpdateError(QStringLiteral("无效的更新地址：") + url.toString());
  }
  _verifyPinnedFallbackPeerCertificate(url);

  std::unique_ptr<QNetworkAccessManager> client = _createNetworkClient(url);
  QNetworkRequest request(url);
  QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
  if (!endpoints_.extraTrustedRoots.isEmpty()) {
    tls.addCaCertificates(endpoints_.extraTrustedRoots);
  }
  request.setSslConfiguration(tls);

  // Closes the client's connections whatever happens below; the reply goes first.
  struct Closer {
    QNetworkAccessManager* client;
    ~Closer() { client->clearConnectionCache(); }
  } closer{client.get()};
  std::unique_ptr<QNetworkReply> reply(client->get(request));

  enum class Phase { connecting, awaitingHead, readingBody };
  Phase phase = Phase::connecting;
  std::optional<Phase> timedOutIn;
  QEventLoop loop;
  QTimer limit;
  limit.setSingleShot(true);
  QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
    timedOutIn = phase;
    reply->abort();
  });
  const auto awaitHead = [&] {
    if (phase != Phase::readingBody) {
      phase = Phase::awaitingHead;
      limit.start(endpoints_.responseTimeout);
    }
  };
  QObject::connect(reply.get(), &QNetworkReply::encrypted, &loop, awaitHead);
  QObject::connect(reply.get(), &QNetworkReply::requestSent, &loop, awaitHead);
  QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, [&] {
    // The head has arrived. A body that stops flowing for as long as the response limit is
    // given up rather than leaving the check hanging.
    phase = Phase::readingBody;
    limit.start(endpoints_.responseTimeout);
  });
  QObject::connect(reply.get(), &QNetworkReply::downloadProgress, &loop, [&] {
    if (phase == Phase::readingBody) {
      limit.start(endpoints_.responseTimeout);
    }
  });
  QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
  limit.start(endpoints_.connectTimeout);
  _runUntil(loop, [&] { return reply->isFinished(); });
  limit.stop();

  if (timedOutIn) {
    switch (*timedOutIn) {
      case Phase::connecting:
        throw UpdateError(QStringLiteral("连接更新服务器超时（%1 秒）：%2")
                              .arg(endpoints_.connectTimeout.count() / 1000.0)
                              .arg(url.toString()));
      case Phase::awaitingHead:
        throw UpdateError(QStringLiteral("等待更新服务器响应超时（%1 秒）：%2")
                              .arg(endpoints_.responseTimeout.count() / 1000.0)
                              .arg(url.toString()));
      case Phase::readingBody:
        throw UpdateError(QStringLiteral("读取更新清单中断：") + url.toString());
    }
  }
  const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  if (!statusAttribute.isValid()) {
    throw UpdateError(reply->errorString());
  }
  const int status = statusAttribute.toInt();
  const QByteArray body = reply->readAll();
  const bool success = status >= 200 && status <= 299;
  if (success && reply->error() != QNetworkReply::NoError) {
    // The head said yes but the body broke off.
    throw UpdateError(reply->errorString());
  }
  QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  const QString text = decoder(body);
  if (decoder.hasError()) {
    throw UpdateError(QStringLiteral("更新清单不是有效的 UTF-8：") + url.toString());
  }
  if (!success) {
    throw UpdateError(
        QStringLiteral("HTTP %1: %2, uri = %3").arg(status).arg(text, url.toString()));
  }
  store::Json decoded;
  try {
    decoded = store::Json::parse(body.constData(), body.constData() + body.size());
  } catch (const std::exception& error) {
    throw UpdateError(QStringLiteral("更新清单不是有效的 JSON：") +
                      QString::fromUtf8(error.what()));
  }
  return store::_mapValue(decoded);
}

QString _updateResultText(const store::Json& manifest) {
  const QString version = _qs(store::_stringValue(store::_field(manifest, "version")));
  if (version.isEmpty()) {
    return QStringLiteral("更新清单无 version 字段");
  }
  const QString downloadUrl = _qs(store::_stringValue(store::_field(manifest, "download_url")));
  const QString sha256 = _qs(store::_stringValue(store::_field(manifest, "download_sha256")));
  const long long size = _sizeValue(store::_field(manifest, "download_size_bytes"));
  const QString notes = _qs(store::_stringValue(store::_field(manifest, "notes")));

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
  return _qs(number) + QStringLiteral(" ") + units[unit];
}

QString _hexFromBytes(const QByteArray& bytes) {
  return QString::fromLatin1(bytes.toHex()).toUpper();
}

}  // namespace zorvane::integrations
