#pragma once

// The formal report's generation time, which stands in for the shadow report's own time.

#include "store/clock.h"
#include "store/project_layout.h"

#include <string>

namespace zorvane::store {

// The "generated_at" text of the current formal report of the project: the staged fused
// candidates file when it is dated today (by `clock`, local date) and its
// "official_focus_list" names at least one code; otherwise the terminal report, whatever its
// date. "-" when the chosen file is missing or has no "generated_at". A file that exists but
// cannot be read or decoded throws ReportError.
std::string _loadFormalRows(const ProjectLayout& layout, const Clock& clock = systemClock());

}  // namespace zorvane::store
