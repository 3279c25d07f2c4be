#pragma once

#include "integrations/failure_text.h"

#include <QString>

#include <stdexcept>

namespace zorvane::integrations {

// A failed update check: what() is the text shown after "操作失败："; detail() is the system's own
// text behind it (the notice's tooltip), empty when the text says everything.
class UpdateError : public std::runtime_error {
 public:
  explicit UpdateError(const QString& message) : std::runtime_error(message.toStdString()) {}
  explicit UpdateError(const FailureText& failure)
      : std::runtime_error(failure.text.toStdString()), detail_(failure.detail) {}

  QString text() const { return QString::fromUtf8(what()); }
  const QString& detail() const { return detail_; }

 private:
  QString detail_;
};

}  // namespace zorvane::integrations
