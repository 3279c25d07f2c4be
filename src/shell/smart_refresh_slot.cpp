/*
 * Maps a local time to the due slot's key, or to none outside trading time.
 */
#include "shell/smart_refresh_slot.h"

#include "screens/page/qt_text.h"
#include "store/text_formats.h"

#include <cstdlib>
#include <ctime>

namespace zorvane::shell {

std::optional<QString> _smartRefreshSlot(store::TimePoint time, const store::TradingCalendar& calendar) {
  if (!calendar.isTradingTime(time)) {
    return std::nullopt;
  }
  const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm parts{};
  // Local wall-clock time by the process's time zone.
  localtime_r(&seconds, &parts);
  const int minute = parts.tm_hour * 60 + parts.tm_min;
  for (const auto& slot : kSmartRefreshSlots) {
    // For example 14:54 gives 894, which is within 1 of 895, so "14:55 收盘前复核" is due; 14:53 gives
    // 893, so none is due. Slots lie at least 25 minutes apart, so at most one can match.
    if (std::abs(slot.minute - minute) <= 1) {
      return screens::toQString(store::_dateText(time)) + QLatin1Char(' ') +
             QString::fromUtf8(slot.label);
    }
  }
  return std::nullopt;
}

}  // namespace zorvane::shell
