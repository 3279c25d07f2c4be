#pragma once

// The six moments of the trading day at which the smart mode runs the full system refresh.

#include "store/clock.h"
#include "store/trading_calendar.h"

#include <QString>

#include <array>
#include <optional>

namespace zorvane::shell {

struct SmartRefreshSlot {
  int minute;  // minutes since midnight
  const char* label;
};

inline constexpr std::array<SmartRefreshSlot, 6> kSmartRefreshSlots = {{
    {575, "09:35 开盘确认"},
    {630, "10:30 早盘复核"},
    {810, "13:30 午后复核"},
    {840, "14:00 正式观察"},
    {870, "14:30 尾盘观察"},
    {895, "14:55 收盘前复核"},
}};

// The key of the slot due at local time `time`: its date "YYYY-MM-DD", a blank and the slot's
// label. A slot is due during the minute before, of and after its own minute, and only in
// A-share trading time (by `calendar`: with it on, never on a closure day). None when no slot is
// due.
std::optional<QString> _smartRefreshSlot(store::TimePoint time,
                                         const store::TradingCalendar& calendar = {});

}  // namespace zorvane::shell
