#pragma once

// The automatic refresh modes, in menu order. The mode starts as `off` with every program start
// and is not saved.

#include <QString>

#include <array>
#include <chrono>

namespace zorvane::shell {

enum class AutoRefreshMode { off, report30, report60, smart };

inline constexpr std::array<AutoRefreshMode, 4> kAutoRefreshModes = {
    AutoRefreshMode::off, AutoRefreshMode::report30, AutoRefreshMode::report60,
    AutoRefreshMode::smart};

// "关闭", "30秒读报告", "60秒读报告", "智能盘中".
QString label(AutoRefreshMode mode);

// The timer period; zero for `off` (no timer runs).
std::chrono::seconds interval(AutoRefreshMode mode);

}  // namespace zorvane::shell
