#pragma once

// The snapshot and every view derived from it as one JSON document, for `zorvane-cli snapshot`.

#include "snapshot/dashboard_snapshot.h"
#include "store/clock.h"
#include "store/json_values.h"
#include "store/tone.h"

#include <cstdint>
#include <string>

namespace zorvane::cli {

// "0xAARRGGBB" with upper-case hex digits.
std::string colorText(uint32_t argb);
// The colour text of the palette's colour for `tone`.
std::string toneColorText(store::Tone tone);

// The whole document. `clock` is "now" for the views that compare with the present time (the
// freshness of the input files).
store::Json snapshotJson(const snapshot::DashboardSnapshot& snapshot, const store::Clock& clock);

// The document as printed: two-blank indent, UTF-8, a final line break. Numbers that are not
// finite (a report may spell "NaN" or "Infinity") are written as null.
std::string snapshotJsonText(const snapshot::DashboardSnapshot& snapshot, const store::Clock& clock);

}  // namespace zorvane::cli
