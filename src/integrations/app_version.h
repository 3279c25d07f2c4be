#pragma once

#include <string_view>

namespace zorvane::integrations {

// The application version: shown on the settings page, written into backups and tuning
// proposals, and compared with the update manifest's version.
inline constexpr std::string_view kAppVersion = "0.3.0";

}  // namespace zorvane::integrations
