#include "shell/alert_announcement.h"

#include <QStringList>

#include <set>
#include <string>
#include <utility>

namespace zorvane::shell {

std::optional<AlertAnnouncement> AlertAnnouncement::between(const std::vector<analytics::AlertRow>& previous,
                                                            const std::vector<analytics::AlertRow>& current) {
  std::set<std::pair<std::string, std::string>> seen;
  for (const analytics::AlertRow& row : previous) {
    seen.emplace(row.title, row.detail);
  }
  AlertAnnouncement announcement;
  for (const analytics::AlertRow& row : current) {
    // Inserting marks the row as seen, so a row repeated in `current` counts once.
    if (seen.emplace(row.title, row.detail).second) {
      announcement.rows.push_back(row);
    }
  }
  if (announcement.rows.empty()) {
    return std::nullopt;
  }
  const int count = static_cast<int>(announcement.rows.size());
  announcement.summary = QStringLiteral("Zorvane：新提醒 %1 条").arg(count);
  QStringList lines;
  if (count == 1) {
    lines << QString::fromStdString(announcement.rows.front().title)
          << QString::fromStdString(announcement.rows.front().detail);
  } else {
    for (int i = 0; i < count && i < kTitlesShown; ++i) {
      lines << QString::fromStdString(announcement.rows[static_cast<size_t>(i)].title);
    }
    if (count > kTitlesShown) {
      lines << QStringLiteral("另有 %1 条提醒").arg(count - kTitlesShown);
    }
  }
  announcement.body = lines.join(QLatin1Char('\n'));
  return announcement;
}

}  // namespace zorvane::shell
