#pragma once

// Everything read from the project folder at one moment. Immutable: a new load replaces it
// whole; derived views are free functions of it in their own subsystems.

#include "effectiveness/effectiveness_stats.h"
#include "store/app_account.h"
#include "store/app_settings.h"
#include "store/clock.h"
#include "store/holding_row.h"
#include "store/pipeline_status.h"
#include "store/shadow_row.h"

#include <string>
#include <vector>

namespace zorvane::store {

struct DashboardSnapshot {
  std::string root;
  // "generated_at" of the current formal report, "-" when there is none.
  std::string formalGeneratedAt;
  // The shadow pool in report order; a row's rank is its 1-based position.
  std::vector<ShadowRow> shadowRows;
  std::string reportDate;
  std::string generatedAt;
  std::vector<HoldingRow> positions;
  AppSettings settings;
  PipelineStatus pipeline;
  ::zorvane::effectiveness::EffectivenessStats effectiveness;
  TimePoint loadedAt;

  // The placeholder shown until the first load succeeds: the default root, "-" texts, no rows,
  // empty settings, pipeline and statistics, loaded now.
  static DashboardSnapshot empty(const Clock& clock = systemClock());

  // The settings' active account.
  AppAccount activeAccount() const { return settings.activeAccount(); }
};

}  // namespace zorvane::store
