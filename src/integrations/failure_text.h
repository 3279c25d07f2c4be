#pragma once

// A failure as the user is told of it: a short Chinese text, and the system's own text behind it
// (shown as the tooltip of the notice or status line that carries the short text; empty when the
// short text says everything). Launch and network failures come from the system in English;
// the common ones are mapped to short Chinese texts here, anything else keeps the system text.

#include <QAbstractSocket>
#include <QNetworkReply>
#include <QProcess>
#include <QString>

namespace zorvane::integrations {

struct FailureText {
  QString text;
  QString detail;

  FailureText() = default;
  // A plain text is a failure without a detail (and the empty text no failure at all).
  FailureText(QString shortText, QString systemText = QString())  // NOLINT: implicit on purpose
      : text(std::move(shortText)), detail(std::move(systemText)) {}

  bool isEmpty() const { return text.isEmpty(); }
  bool operator==(const FailureText&) const = default;
};

// A program that could not be started: "找不到程序 NAME", "没有执行权限 NAME", otherwise
// "无法启动 NAME"; the detail is the system text.
FailureText processFailureText(const QString& program, QProcess::ProcessError error,
                               const QString& systemText);

// A connection or request to `host` that failed: host not found, connection refused, time-out
// and certificate failures get their own short text; anything else "网络请求失败 HOST".
FailureText socketFailureText(QAbstractSocket::SocketError error, const QString& host,
                              const QString& systemText);
FailureText networkFailureText(QNetworkReply::NetworkError error, const QString& host,
                               const QString& systemText);

}  // namespace zorvane::integrations
