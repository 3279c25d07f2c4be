#pragma once

// Everything read from the project folder at one moment. Immutable: a new load replaces it
// whole; derived views are free functions of it in their own subsystems.

#include "effectiveness/effectiveness_stats.h"
#include "store/alert_rule_list.h"
#include "store/app_account.h"
#include "store/app_settings.h"
#include "store/trading_calendar.h"
#include "store/clock.h"
#include "store/holding_row.h"
#include "store/own_file_damage.h"
#include "store/pipeline_status.h"
#include "store/shadow_row.h"

#include <optional>
#include <string>
#include <vector>

namespace zorvane::snapshot {

struct DashboardSnapshot {
  std::string root;
  // "generated_at" of the current formal report, "-" when there is none.
  std::string formalGeneratedAt;
  // The shadow pool in report order; a row's rank is its 1-based position.
  std::vector<store::ShadowRow> shadowRows;
  std::string reportDate;
  std::string generatedAt;
  std::vector<store::HoldingRow> positions;
  store::AppSettings settings;
  store::PipelineStatus pipeline;
  effectiveness::EffectivenessStats effectiveness;
  store::TimePoint loadedAt;
  // The own files the load read as empty because they could not be used (a top level that is no
  // object), with the copy that could replace each.
  std::vector<store::OwnFileDamage> damagedOwnFiles{};
  // The exchange's closure days and whether the user follows them.
  store::TradingCalendar calendar = store::TradingCalendar::builtIn();
  // The trader's own alert rules, in file order, and how many the read skipped.
  store::AlertRuleList alertRules{};

  // The placeholder shown until the first load succeeds: the default root, "-" texts, no rows,
  // empty settings, pipeline and statistics, loaded now.
  static DashboardSnapshot empty(const store::Clock& clock = store::systemClock());

  // The ranking skill and net figures of the statistics; none when they come from the
  // pipeline's summary report.
  const std::optional<effectiveness::RankingSkill>& skill() const { return effectiveness.skill; }

  // The settings' active account.
  store::AppAccount activeAccount() const { return settings.activeAccount(); }
};

}  // namespace zorvane::snapshot
