/*
 * Pairs each detail with the text of the message it came with, and detail() compares that text
 * with the current message, so the tooltip shows again whenever the same text is said again.
 */
#include "shell/status_line.h"

namespace zorvane::shell {

QString StatusLine::detail() const {
  if (detail_ && message_ && detail_->first == *message_) {
    return detail_->second;
  }
  return {};
}

void StatusLine::sayWithDetail(const QString& message, const QString& detail) {
  message_ = message;
  if (detail.isEmpty()) {
    detail_.reset();
  } else {
    detail_.emplace(message, detail);
  }
}

}  // namespace zorvane::shell
