/*
 * Reduces a child's captured output to a bounded tail buffer and to its last non-empty trimmed
 * line.
 */
#include "shell/process_output.h"

#include "screens/page/qt_text.h"
#include "store/json_values.h"

#include <QStringList>

namespace zorvane::shell {

QString _lastProcessLine(const QString& first, const QString& second) {
  QStringList lines = first.split(QLatin1Char('\n'));
  lines.append(second.split(QLatin1Char('\n')));
  QString last;
  for (const QString& line : lines) {
    // Trimmed like every other text of the system (U+3000 and U+FEFF included).
    const QString trimmed = screens::toQString(store::_trim(line.toStdString()));
    if (!trimmed.isEmpty()) {
      last = trimmed;
    }
  }
  if (last.isEmpty()) {
    return QStringLiteral("无输出");
  }
  if (last.size() <= 120) {
    return last;
  }
  return last.left(120) + QStringLiteral("...");
}

void _appendToTail(QByteArray& tail, const QByteArray& more, qsizetype limit) {
  // A chunk at least as large as the limit replaces the tail outright with its own last bytes.
  if (more.size() >= limit) {
    tail = more.right(limit);
    return;
  }
  // Example: with limit 10, a tail of 8 bytes and 5 more bytes, the excess is 3; the first 3 bytes
  // of the tail go, leaving 10.
  const qsizetype excess = tail.size() + more.size() - limit;
  if (excess > 0) tail.remove(0, excess);
  tail += more;
}

}  // namespace zorvane::shell
