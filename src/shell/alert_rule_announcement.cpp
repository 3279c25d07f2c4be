/*
 * Builds notification texts for fired alert rules from two line helpers: one names the rule and
 * the other quotes its price and change. A single rule gets both lines, while several get only
 * their rule lines, capped at kRulesShown.
 */
#include "shell/alert_rule_announcement.h"

#include "screens/page/qt_text.h"
#include "store/text_formats.h"

#include <QStringList>

namespace zorvane::shell {

namespace {

QString _ruleLine(const analytics::AlertRuleStatus& status) {
  QString line = screens::toQString(status.name);
  // The space is added only after a non-empty name, so an unnamed rule's line starts with its
  // code.
  if (!line.isEmpty()) line += QLatin1Char(' ');
  return line + screens::toQString(status.rule.code) + QLatin1Char(' ') +
         screens::toQString(status.rule.conditionText());
}

QString _quoteLine(const analytics::AlertRuleStatus& status) {
  // A missing price or change is shown as 0 instead of being left out.
  QString line = QStringLiteral("现价 ") + screens::toQString(store::formatFixed(status.price.value_or(0), 2)) +
                 QStringLiteral(" · 涨跌幅 ") +
                 screens::toQString(store::formatSignedPercent(status.pctChange.value_or(0)));
  // The note is appended only when the rule has one.
  if (!status.rule.note.empty()) line += QStringLiteral(" · ") + screens::toQString(status.rule.note);
  return line;
}

}  // namespace

std::optional<AlertRuleAnnouncement> AlertRuleAnnouncement::of(
    const std::vector<analytics::AlertRuleStatus>& fired) {
  if (fired.empty()) {
    return std::nullopt;
  }
  const int count = static_cast<int>(fired.size());
  AlertRuleAnnouncement announcement;
  announcement.summary = QStringLiteral("Zorvane：自定义提醒 %1 条").arg(count);
  QStringList lines;
  if (count == 1) {
    lines << _ruleLine(fired.front()) << _quoteLine(fired.front());
  } else {
    // With 4 fired rules the body is three rule lines followed by "另有 1 条提醒".
    for (int i = 0; i < count && i < kRulesShown; ++i) {
      lines << _ruleLine(fired[std::size_t(i)]);
    }
    if (count > kRulesShown) {
      lines << QStringLiteral("另有 %1 条提醒").arg(count - kRulesShown);
    }
  }
  announcement.body = lines.join(QLatin1Char('\n'));
  return announcement;
}

}  // namespace zorvane::shell
