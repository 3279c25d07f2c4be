/*
 * Builds the copy and export record of each dashboard table from a snapshot. Each function gathers
 * that table's row entries out of the snapshot and hands them to the row type's table declaration,
 * so the record has the same columns and cells as the painted rows. The name list at the end lets
 * a caller ask for a table by its string name.
 */
#include "screens/table/table_texts.h"

#include "analytics/alert_row.h"
#include "analytics/sell_advice_row.h"
#include "analytics/watchlist_row.h"
#include "snapshot/effectiveness_views.h"
#include "screens/account/account_watchlist_row.h"
#include "screens/alerts/alert_table.h"
#include "screens/alerts/alerts_page.h"
#include "screens/history/factor_insight_row.h"
#include "screens/history/entry_group_row.h"
#include "screens/history/history_layer_panel.h"
#include "screens/history/history_layer_row.h"
#include "screens/history/history_period_row.h"
#include "screens/alerts/holding_risk_row.h"
#include "screens/pipeline/pipeline_progress_panel.h"
#include "screens/pipeline/pipeline_step_row.h"
#include "screens/history/review_record_row.h"
#include "screens/history/review_records_panel.h"
#include "screens/alerts/sell_advice_tile.h"
#include "screens/pool/shadow_only_data_row.h"
#include "snapshot/dashboard_snapshot.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace zorvane::screens::table {

TableText TableTexts::shadow(const snapshot::DashboardSnapshot& snapshot,
                             const std::vector<std::size_t>& positions) {
  // positions index snapshot.shadowRows, and rows are written in the order given.
  return ShadowOnlyDataRow::table().text(ShadowOnlyDataRow::entries(snapshot, positions));
}

TableText TableTexts::shadowPool(const snapshot::DashboardSnapshot& snapshot) {
  // e.g. three shadow rows give positions 0, 1, 2, so the record follows snapshot order.
  std::vector<std::size_t> all(snapshot.shadowRows.size());
  for (std::size_t i = 0; i < all.size(); ++i) {
    all[i] = i;
  }
  return shadow(snapshot, all);
}

// Entries point into the snapshot, so they are valid only while it lives; paired is indexed by
// position, so it needs an entry for each position.
std::vector<HoldingRiskRow::Entry> TableTexts::positionEntries(const snapshot::DashboardSnapshot& snapshot) {
  const auto paired = AlertsPage::pairedShadowRows(snapshot);
  std::vector<HoldingRiskRow::Entry> entries;
  entries.reserve(snapshot.positions.size());
  for (std::size_t i = 0; i < snapshot.positions.size(); ++i) {
    entries.push_back({&snapshot.positions[i], paired[i]});
  }
  return entries;
}

TableText TableTexts::positions(const snapshot::DashboardSnapshot& snapshot) {
  return HoldingRiskRow::table().text(positionEntries(snapshot));
}

TableText TableTexts::alerts(const snapshot::DashboardSnapshot& snapshot) {
  return AlertTable::table().text(analytics::alertRows(snapshot));
}

TableText TableTexts::sellAdvice(const snapshot::DashboardSnapshot& snapshot) {
  return SellAdviceTile::table().text(analytics::sellAdviceRows(snapshot));
}

TableText TableTexts::watchlist(const snapshot::DashboardSnapshot& snapshot) {
  return screens::AccountWatchlistRow::tableText(analytics::watchlistRows(snapshot));
}

TableText TableTexts::periods(const snapshot::DashboardSnapshot& snapshot) {
  const auto& stats = snapshot.effectiveness;
  // The four periods are fixed in this order and paired by index with evidence.periods, so that
  // list needs at least four entries.
  const effectiveness::PeriodStats* periods[] = {&stats.t1, &stats.t3, &stats.t5, &stats.t10};
  std::vector<HistoryPeriodRow::Entry> entries;
  for (std::size_t i = 0; i < 4; ++i) {
    entries.push_back({periods[i], &stats.evidence.periods[i]});
  }
  return HistoryPeriodRow::table().text(entries);
}

TableText TableTexts::layers(const snapshot::DashboardSnapshot& snapshot) {
  const auto& layers = snapshot.effectiveness.layers;
  std::vector<HistoryLayerRow::Entry> entries;
  for (std::size_t i = 0; i < layers.size(); ++i) {
    // Each layer is paired with the evidence evidenceOf gives for its index; the entry keeps the
    // address of the returned reference.
    entries.push_back({&layers[i], &HistoryLayerPanel::evidenceOf(snapshot, int(i))});
  }
  return HistoryLayerRow::table().text(entries);
}

TableText TableTexts::entryGroups(const snapshot::DashboardSnapshot& snapshot) {
  // The evidence's entry groups are passed straight through as the rows.
  return EntryGroupRow::table().text(snapshot.effectiveness.evidence.entryGroups);
}

std::vector<ReviewRecordRow::Entry> TableTexts::recordEntries(const snapshot::DashboardSnapshot& snapshot) {
  const auto& records = snapshot.effectiveness.recentRecords;
  // Takes at most ReviewRecordsPanel::kMaxRows records, the first ones; fewer records give them
  // all.
  const std::size_t count = std::min(ReviewRecordsPanel::kMaxRows, records.size());
  std::vector<ReviewRecordRow::Entry> entries;
  entries.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    entries.push_back(&records[i]);
  }
  return entries;
}

TableText TableTexts::records(const snapshot::DashboardSnapshot& snapshot) {
  return ReviewRecordRow::table().text(recordEntries(snapshot));
}

TableText TableTexts::factors(const snapshot::DashboardSnapshot& snapshot) {
  // insights and intervals are locals and the entries point into them, so text() must run before
  // they go out of scope, as it does here.
  const auto insights = snapshot::factorInsights(snapshot);
  const auto intervals = snapshot::factorEvidence(snapshot);
  std::vector<FactorInsightRow::Entry> entries;
  // Pairs by index up to the shorter of the two lists; extra items in the longer one are dropped.
  for (std::size_t i = 0; i < insights.size() && i < intervals.size(); ++i) {
    entries.push_back({&insights[i], &intervals[i]});
  }
  return FactorInsightRow::table().text(entries);
}

TableText TableTexts::steps(const snapshot::DashboardSnapshot& snapshot) {
  // Only the steps the progress panel shows are written.
  return PipelineStepRow::table().text(PipelineProgressPanel::shownSteps(snapshot.pipeline));
}

namespace {

using TableFunction = TableText (*)(const snapshot::DashboardSnapshot&);

const std::vector<std::pair<QString, TableFunction>>& _namedTables() {
  // Built once on first use; its order is the order names() returns.
  static const std::vector<std::pair<QString, TableFunction>> tables{
      {QStringLiteral("shadow"), &TableTexts::shadowPool},
      {QStringLiteral("positions"), &TableTexts::positions},
      {QStringLiteral("alerts"), &TableTexts::alerts},
      {QStringLiteral("sell-advice"), &TableTexts::sellAdvice},
      {QStringLiteral("watchlist"), &TableTexts::watchlist},
      {QStringLiteral("periods"), &TableTexts::periods},
      {QStringLiteral("layers"), &TableTexts::layers},
      {QStringLiteral("entry-groups"), &TableTexts::entryGroups},
      {QStringLiteral("records"), &TableTexts::records},
      {QStringLiteral("factors"), &TableTexts::factors},
      {QStringLiteral("steps"), &TableTexts::steps},
  };
  return tables;
}

}  // namespace

QStringList TableTexts::names() {
  QStringList result;
  for (const auto& [name, function] : _namedTables()) {
    result << name;
  }
  return result;
}

// A linear search with exact, case-sensitive matching; the first hit runs its function, and an
// unknown name gives nullopt rather than an empty table.
std::optional<TableText> TableTexts::byName(const std::string& name,
                                            const snapshot::DashboardSnapshot& snapshot) {
  const QString wanted = QString::fromStdString(name);
  for (const auto& [tableName, function] : _namedTables()) {
    if (tableName == wanted) {
      return function(snapshot);
    }
  }
  return std::nullopt;
}

}  // namespace zorvane::screens::table
