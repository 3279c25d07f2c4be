#pragma once

// The one-line status message of the window's header, and the system's own text behind a
// failure it reports (the status line's tooltip). A detail stays with the message it came with:
// while another message is up it is hidden, and it shows again when that message comes back.

#include <QString>

#include <optional>
#include <utility>

namespace zorvane::shell {

class StatusLine {
 public:
  // None before anything was said.
  const std::optional<QString>& message() const { return message_; }
  // The detail of the message that is up; empty when it has none.
  QString detail() const;

  // Says `message`; a detail given with an earlier message stays with that one.
  void say(const QString& message) { message_ = message; }
  // Says `message` with `detail` as its tooltip (empty: none, and an earlier detail is dropped).
  void sayWithDetail(const QString& message, const QString& detail);

 private:
  std::optional<QString> message_;
  // The detail and the message it belongs to.
  std::optional<std::pair<QString, QString>> detail_;
};

}  // namespace zorvane::shell
