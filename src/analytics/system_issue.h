#pragma once

#include "analytics/issue_level.h"

#include <string>

namespace zorvane::analytics {

// One problem (or the all-clear) the system status page lists.
struct SystemIssue {
  IssueLevel level = IssueLevel::info;
  std::string title;
  std::string detail;

  bool operator==(const SystemIssue&) const = default;
};

}  // namespace zorvane::analytics
