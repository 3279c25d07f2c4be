/*
 * Maps fixed names to functions that render one table of a snapshot as TableText, and offers the
 * list of names and a lookup by name. The table is a function-local static built on first use.
 * names() returns the names in declaration order, and byName searches the entries linearly.
 */
#include "screens/desktop/named_tables.h"

#include "screens/account/account_watchlist_row.h"
#include "screens/alerts/alert_rule_table.h"
#include "screens/alerts/alert_table.h"
#include "screens/alerts/alerts_page.h"
#include "screens/alerts/sell_advice_tile.h"
#include "screens/history/entry_group_panel.h"
#include "screens/history/factor_tuning_panel.h"
#include "screens/history/history_layer_panel.h"
#include "screens/history/history_period_panel.h"
#include "screens/history/ranking_skill_panel.h"
#include "screens/history/review_records_panel.h"
#include "screens/page/qt_text.h"
#include "screens/pipeline/pipeline_progress_panel.h"
#include "screens/pool/shadow_only_data_row.h"

#include <utility>
#include <vector>

namespace zorvane::screens {

namespace {

using TableFunction = table::TableText (*)(const snapshot::DashboardSnapshot&);

// The entries hold plain function pointers, so each one must be a static function that takes a
// snapshot and returns TableText.
const std::vector<std::pair<QString, TableFunction>>& _namedTables() {
  static const std::vector<std::pair<QString, TableFunction>> tables{
      {QStringLiteral("shadow"), &ShadowOnlyDataRow::poolText},
      {QStringLiteral("positions"), &AlertsPage::positionsText},
      {QStringLiteral("alerts"), &AlertTable::tableText},
      {QStringLiteral("alert-rules"), &AlertRuleTable::tableText},
      {QStringLiteral("sell-advice"), &SellAdviceTile::tableText},
      {QStringLiteral("watchlist"), &AccountWatchlistRow::tableText},
      {QStringLiteral("periods"), &HistoryPeriodPanel::tableText},
      {QStringLiteral("layers"), &HistoryLayerPanel::tableText},
      {QStringLiteral("entry-groups"), &EntryGroupPanel::tableText},
      {QStringLiteral("skill"), &RankingSkillPanel::tableText},
      {QStringLiteral("records"), &ReviewRecordsPanel::tableText},
      {QStringLiteral("factors"), &FactorTuningPanel::tableText},
      {QStringLiteral("steps"), &PipelineProgressPanel::stepsText},
  };
  return tables;
}

}  // namespace

QStringList NamedTables::names() {
  QStringList result;
  for (const auto& [name, function] : _namedTables()) {
    result << name;
  }
  return result;
}

std::optional<table::TableText> NamedTables::byName(const std::string& name,
                                                    const snapshot::DashboardSnapshot& snapshot) {
  // The std::string name is converted to QString once, before it is compared with each entry.
  const QString wanted = toQString(name);
  for (const auto& [tableName, function] : _namedTables()) {
    // The comparison is exact and case-sensitive, and the first matching entry is used.
    if (tableName == wanted) {
      return function(snapshot);
    }
  }
  // An unknown name gives no value rather than an empty table.
  return std::nullopt;
}

}  // namespace zorvane::screens
