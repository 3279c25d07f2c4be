#pragma once

// Loading the shadow recommendation history (JSON Lines) into effectiveness statistics.

#include "effectiveness/effectiveness_stats.h"
#include "store/json_values.h"

#include <string>

namespace zorvane::effectiveness {

// The statistics for the snapshot: from the history file of the project at `root` when it holds
// usable rows (ranks 1 to 20 with a trade date; one per day and rank, the latest "created_at"
// winning), else from `report` (the summary report object; empty when it is missing).
// Throws store::ReportError (Kind::Format) naming the file, the line and the decoder's reason
// when a line is not valid JSON or not valid UTF-8; the platform's error when it cannot be read.
EffectivenessStats _loadShadowTop10Effectiveness(const std::string& root,
                                                 const store::Json& report);

// The same with the history file given by its path.
EffectivenessStats _loadShadowTop10EffectivenessFrom(const std::string& historyPath,
                                                     const store::Json& report);

}  // namespace zorvane::effectiveness
