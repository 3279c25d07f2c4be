/*
 * Builds plain-text tables (headings plus rows of cell texts) from a dashboard snapshot, one
 * builder per report table. Each builder takes its headings and cell texts from the matching row
 * or panel type, so the text follows what that screen shows. A private registry pairs each table's
 * name with its builder: names() lists the names in registry order, and byName() runs the builder
 * whose name matches. shadow() turns chosen row positions into rows, and shadowPool() passes it
 * every position.
 */
#include "screens/report/table_texts.h"

#include "analytics/alert_row.h"
#include "analytics/sell_advice_row.h"
#include "analytics/watchlist_row.h"
#include "effectiveness/effectiveness_views.h"
#include "screens/manage/account_watchlist_row.h"
#include "screens/report/alerts_page.h"
#include "screens/report/factor_insight_row.h"
#include "screens/report/entry_group_row.h"
#include "screens/report/history_layer_panel.h"
#include "screens/report/history_layer_row.h"
#include "screens/report/history_period_row.h"
#include "screens/report/holding_risk_row.h"
#include "screens/report/pipeline_progress_panel.h"
#include "screens/report/pipeline_step_row.h"
#include "screens/report/review_record_row.h"
#include "screens/report/review_records_panel.h"
#include "screens/report/sell_advice_tile.h"
#include "screens/report/shadow_only_data_row.h"
#include "store/dashboard_snapshot.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace zorvane::report {

TableText TableTexts::shadow(const store::DashboardSnapshot& snapshot,
                             const std::vector<std::size_t>& positions) {
  TableText table{ShadowOnlyDataRow::textHeadings(), {}};
  table.rows.reserve(positions.size());
  for (const std::size_t position : positions) {
    // A position past the end of the shadow rows is skipped without notice, so the table can hold
    // fewer rows than positions were given.
    if (position < snapshot.shadowRows.size()) {
      // Row numbers are 1-based positions in the full shadow list, not in the chosen subset. For
      // example, positions {4, 0} give rows numbered 5 and 1, in that order.
      table.rows.push_back(
          ShadowOnlyDataRow::cellTexts(int(position) + 1, snapshot.shadowRows[position]));
    }
  }
  return table;
}

TableText TableTexts::shadowPool(const store::DashboardSnapshot& snapshot) {
  // Fills 0..n-1, so every shadow row appears in its stored order, numbered 1..n.
  std::vector<std::size_t> all(snapshot.shadowRows.size());
  for (std::size_t i = 0; i < all.size(); ++i) {
    all[i] = i;
  }
  return shadow(snapshot, all);
}

TableText TableTexts::positions(const store::DashboardSnapshot& snapshot) {
  TableText table{HoldingRiskRow::textHeadings(), {}};
  // paired is read at each position's index, so it needs at least one entry per position.
  const auto paired = AlertsPage::pairedShadowRows(snapshot);
  for (std::size_t i = 0; i < snapshot.positions.size(); ++i) {
    table.rows.push_back(HoldingRiskRow::cellTexts(snapshot.positions[i], paired[i]));
  }
  return table;
}

TableText TableTexts::alerts(const store::DashboardSnapshot& snapshot) {
  TableText table{{QStringLiteral("提醒"), QStringLiteral("时间"), QStringLiteral("详情")}, {}};
  // Each alert's title, time and detail become one row, converted from std::string as UTF-8.
  for (const analytics::AlertRow& alert : analytics::alertRows(snapshot)) {
    table.rows.push_back({QString::fromStdString(alert.title), QString::fromStdString(alert.time),
                          QString::fromStdString(alert.detail)});
  }
  return table;
}

TableText TableTexts::sellAdvice(const store::DashboardSnapshot& snapshot) {
  TableText table{SellAdviceTile::textHeadings(), {}};
  for (const analytics::SellAdviceRow& row : analytics::sellAdviceRows(snapshot)) {
    table.rows.push_back(SellAdviceTile::cellTexts(row));
  }
  return table;
}

TableText TableTexts::watchlist(const store::DashboardSnapshot& snapshot) {
  // The watchlist row type builds the whole table, headings included, from the analytics rows.
  return manage::AccountWatchlistRow::table(analytics::watchlistRows(snapshot));
}

TableText TableTexts::periods(const store::DashboardSnapshot& snapshot) {
  const auto& stats = snapshot.effectiveness;
  TableText table{TableText::headingsOf(HistoryPeriodRow::tableColumns()), {}};
  // The four horizons are always in the order t1, t3, t5, t10. Index i also picks
  // evidence.periods[i], so the evidence must follow the same order and hold at least four
  // entries.
  const effectiveness::PeriodStats* periods[] = {&stats.t1, &stats.t3, &stats.t5, &stats.t10};
  for (std::size_t i = 0; i < 4; ++i) {
    table.rows.push_back(HistoryPeriodRow::cellTexts(*periods[i], stats.evidence.periods[i]));
  }
  return table;
}

TableText TableTexts::layers(const store::DashboardSnapshot& snapshot) {
  TableText table{TableText::headingsOf(HistoryLayerRow::tableColumns()), {}};
  const auto& layers = snapshot.effectiveness.layers;
  for (std::size_t i = 0; i < layers.size(); ++i) {
    table.rows.push_back(
        HistoryLayerRow::cellTexts(layers[i], HistoryLayerPanel::evidenceOf(snapshot, int(i))));
  }
  return table;
}

TableText TableTexts::entryGroups(const store::DashboardSnapshot& snapshot) {
  TableText table{TableText::headingsOf(EntryGroupRow::tableColumns()), {}};
  for (const effectiveness::EntryGroup& group : snapshot.effectiveness.evidence.entryGroups) {
    table.rows.push_back(EntryGroupRow::cellTexts(group));
  }
  return table;
}

TableText TableTexts::records(const store::DashboardSnapshot& snapshot) {
  TableText table{ReviewRecordRow::textHeadings(), {}};
  const auto& records = snapshot.effectiveness.recentRecords;
  // Only the first rows, up to the panel's own limit, are taken, so the text table holds the
  // records the panel shows.
  const std::size_t count = std::min(ReviewRecordsPanel::kMaxRows, records.size());
  for (std::size_t i = 0; i < count; ++i) {
    table.rows.push_back(ReviewRecordRow::cellTexts(records[i]));
  }
  return table;
}

TableText TableTexts::factors(const store::DashboardSnapshot& snapshot) {
  TableText table{TableText::headingsOf(FactorInsightRow::tableColumns()), {}};
  const auto insights = effectiveness::factorInsights(snapshot);
  const auto intervals = effectiveness::factorEvidence(snapshot);
  // Insights and their intervals are paired by index, so both lists must line up entry for entry.
  for (std::size_t i = 0; i < insights.size(); ++i) {
    table.rows.push_back(FactorInsightRow::cellTexts(insights[i], intervals[i]));
  }
  return table;
}

TableText TableTexts::steps(const store::DashboardSnapshot& snapshot) {
  TableText table{TableText::headingsOf(PipelineStepRow::tableColumns()), {}};
  // Only the steps the progress panel chooses to show are listed, not every pipeline step.
  for (const store::PipelineStep& step : PipelineProgressPanel::shownSteps(snapshot.pipeline)) {
    table.rows.push_back(PipelineStepRow::cellTexts(step));
  }
  return table;
}

namespace {

using _TableFunction = TableText (*)(const store::DashboardSnapshot&);

// Built once on first call and shared afterwards. Its order is the order names() reports. "shadow"
// maps to the full pool, never to a chosen subset.
const std::vector<std::pair<QString, _TableFunction>>& _namedTables() {
  static const std::vector<std::pair<QString, _TableFunction>> tables{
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

std::optional<TableText> TableTexts::byName(const std::string& name,
                                            const store::DashboardSnapshot& snapshot) {
  const QString wanted = QString::fromStdString(name);
  for (const auto& [tableName, function] : _namedTables()) {
    // Exact, case-sensitive match, and the first match wins.
    if (tableName == wanted) {
      return function(snapshot);
    }
  }
  // An unknown name gives no table at all, which callers can tell apart from a table with no rows.
  return std::nullopt;
}

}  // namespace zorvane::report
