#pragma once

#include <string_view>

namespace zorvane::analytics {

// Severity of a system issue; screens rank them in this order.
enum class IssueLevel { info, warning, error };

// "info", "warning" or "error".
constexpr std::string_view issueLevelName(IssueLevel level) {
  switch (level) {
    case IssueLevel::info:
      return "info";
    case IssueLevel::warning:
      return "warning";
    case IssueLevel::error:
      return "error";
  }
  return "info";
}

}  // namespace zorvane::analytics
