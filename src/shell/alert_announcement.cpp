/*
 * Turns a batch of alerts into notification texts and keeps the rows themselves in the result.
 */
#include "shell/alert_announcement.h"
#include "screens/page/qt_text.h"

#include <QStringList>

#include <utility>

namespace zorvane::shell {

std::optional<AlertAnnouncement> AlertAnnouncement::of(std::vector<analytics::AlertRow> rows) {
  if (rows.empty()) {
    return std::nullopt;
  }
  AlertAnnouncement announcement;
  announcement.rows = std::move(rows);
  const int count = static_cast<int>(announcement.rows.size());
  announcement.summary = QStringLiteral("Zorvane：新提醒 %1 条").arg(count);
  QStringList lines;
  // Only a single alert has its detail shown.
  if (count == 1) {
    lines << screens::toQString(announcement.rows.front().title)
          << screens::toQString(announcement.rows.front().detail);
  } else {
    // With 5 alerts the body is the first three titles followed by "另有 2 条提醒". With 2 alerts it is
    // both titles and no extra line.
    for (int i = 0; i < count && i < kTitlesShown; ++i) {
      lines << screens::toQString(announcement.rows[static_cast<size_t>(i)].title);
    }
    if (count > kTitlesShown) {
      lines << QStringLiteral("另有 %1 条提醒").arg(count - kTitlesShown);
    }
  }
  announcement.body = lines.join(QLatin1Char('\n'));
  return announcement;
}

}  // namespace zorvane::shell
