/*
 * Builds a FailureText from a launch, socket or network error. The short text is chosen from the
 * error, and for launches that failed to start, also from the errno wording that the system text
 * ends with. The program or host name is appended to the short text, and the system text always
 * becomes the detail. Network errors are mapped onto the matching socket errors, so both kinds
 * share one set of texts.
 */
#include "integrations/failure_text.h"

#include <cerrno>
#include <cstring>

namespace zorvane::integrations {

namespace {

// The system's text for `code` (as Qt words it after "execvp: " and the like), in the locale's
// language, so the match holds whatever language the C library speaks.
bool _endsWithErrno(const QString& systemText, int code) {
  // strerror's text is in the C library's locale encoding, so it is decoded that way before it is
  // compared. An empty text is refused because every string ends with the empty string.
  const QString words = QString::fromLocal8Bit(std::strerror(code));
  return !words.isEmpty() && systemText.endsWith(words);
}

}  // namespace

FailureText processFailureText(const QString& program, QProcess::ProcessError error,
                               const QString& systemText) {
  // The errno match is tried only for FailedToStart. Any other error, or a system text ending in
  // none of the four errno texts, falls through to the generic text.
  if (error == QProcess::FailedToStart) {
    // ENOTDIR is treated as not found, because a path running through a non-directory names no
    // program either.
    if (_endsWithErrno(systemText, ENOENT) || _endsWithErrno(systemText, ENOTDIR)) {
      return {QStringLiteral("找不到程序 ") + program, systemText};
    }
    if (_endsWithErrno(systemText, EACCES) || _endsWithErrno(systemText, EPERM)) {
      return {QStringLiteral("没有执行权限 ") + program, systemText};
    }
  }
  return {QStringLiteral("无法启动 ") + program, systemText};
}

FailureText socketFailureText(QAbstractSocket::SocketError error, const QString& host,
                              const QString& systemText) {
  switch (error) {
    case QAbstractSocket::HostNotFoundError:
      return {QStringLiteral("找不到服务器 ") + host, systemText};
    case QAbstractSocket::ConnectionRefusedError:
      return {QStringLiteral("服务器拒绝连接 ") + host, systemText};
    case QAbstractSocket::SocketTimeoutError:
      return {QStringLiteral("连接服务器超时 ") + host, systemText};
    // Both TLS failures are reported to the user as an invalid certificate.
    case QAbstractSocket::SslHandshakeFailedError:
    case QAbstractSocket::SslInvalidUserDataError:
      return {QStringLiteral("服务器证书无效 ") + host, systemText};
    case QAbstractSocket::RemoteHostClosedError:
      return {QStringLiteral("服务器断开了连接 ") + host, systemText};
    default:
      return {QStringLiteral("网络请求失败 ") + host, systemText};
  }
}

FailureText networkFailureText(QNetworkReply::NetworkError error, const QString& host,
                               const QString& systemText) {
  // Only five network errors have a socket counterpart here. Every other one, HTTP status and
  // protocol errors included, becomes UnknownSocketError, which gives the generic network text and
  // keeps the system text as detail.
  switch (error) {
    case QNetworkReply::HostNotFoundError:
      return socketFailureText(QAbstractSocket::HostNotFoundError, host, systemText);
    case QNetworkReply::ConnectionRefusedError:
      return socketFailureText(QAbstractSocket::ConnectionRefusedError, host, systemText);
    case QNetworkReply::TimeoutError:
      return socketFailureText(QAbstractSocket::SocketTimeoutError, host, systemText);
    case QNetworkReply::SslHandshakeFailedError:
      return socketFailureText(QAbstractSocket::SslHandshakeFailedError, host, systemText);
    case QNetworkReply::RemoteHostClosedError:
      return socketFailureText(QAbstractSocket::RemoteHostClosedError, host, systemText);
    default:
      return socketFailureText(QAbstractSocket::UnknownSocketError, host, systemText);
  }
}

}  // namespace zorvane::integrations
