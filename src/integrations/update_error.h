#pragma once

#include <QString>

#include <stdexcept>

namespace zorvane::integrations {

// A failed update check: what() is the text shown after "操作失败：".
class UpdateError : public std::runtime_error {
 public:
  explicit UpdateError(const QString& message) : std::runtime_error(message.toStdString()) {}

  QString text() const { return QString::fromUtf8(what()); }
};

}  // namespace zorvane::integrations
