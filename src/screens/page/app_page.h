#pragma once

// The pages of the window, in the order of the top navigation.

#include <QString>

#include <array>
#include <optional>
#include <string_view>

namespace zorvane::screens {

enum class AppPage { dashboard, shadow, alerts, history, status, account, settings };

inline constexpr std::array<AppPage, 7> kAppPages = {
    AppPage::dashboard, AppPage::shadow,  AppPage::alerts,
    AppPage::history,   AppPage::status, AppPage::account, AppPage::settings};

// The label shown in the top navigation.
QString label(AppPage page);

// The value's own name ("dashboard", "shadow", ...), as used on the command line.
std::string_view appPageName(AppPage page);
std::optional<AppPage> appPageFromName(std::string_view name);

}  // namespace zorvane::screens
