/*
 * Maps each refresh mode to its menu label and its timer period; the returns after each switch
 * give an empty label or zero for a value outside the enumerators.
 */
#include "shell/auto_refresh_mode.h"

namespace zorvane::shell {

QString label(AutoRefreshMode mode) {
  switch (mode) {
    case AutoRefreshMode::off:
      return QStringLiteral("关闭");
    case AutoRefreshMode::report30:
      return QStringLiteral("30秒读报告");
    case AutoRefreshMode::report60:
      return QStringLiteral("60秒读报告");
    case AutoRefreshMode::smart:
      return QStringLiteral("智能盘中");
  }
  return {};
}

std::chrono::seconds interval(AutoRefreshMode mode) {
  switch (mode) {
    case AutoRefreshMode::off:
      return std::chrono::seconds(0);
    case AutoRefreshMode::report30:
    // Smart mode ticks every 30 seconds, like report30.
    case AutoRefreshMode::smart:
      return std::chrono::seconds(30);
    case AutoRefreshMode::report60:
      return std::chrono::seconds(60);
  }
  return std::chrono::seconds(0);
}

}  // namespace zorvane::shell
