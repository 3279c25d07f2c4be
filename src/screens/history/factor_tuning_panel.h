#pragma once

// The factor insights with their weighting suggestions.

#include "screens/history/factor_insight_row.h"
#include "screens/table/table_panel.h"
#include "screens/table/table_sort.h"
#include "screens/table/table_text.h"

#include <memory>

namespace zorvane::snapshot {
struct DashboardSnapshot;
}

namespace zorvane::screens {

class FactorTuningPanel : public table::TablePanel {
 public:
  explicit FactorTuningPanel(QWidget* parent = nullptr);

  void setSnapshot(std::shared_ptr<const snapshot::DashboardSnapshot> snapshot);

  int shownRows() const;
  // One row per factor, in the statistics' order.
  static table::TableText tableText(const snapshot::DashboardSnapshot& snapshot);
  // The heading sort; it lives as long as the panel, across reloads.
  void setSort(const table::TableSort& sort);

  static constexpr int kHeight = 330;

 private:
  std::shared_ptr<const snapshot::DashboardSnapshot> snapshot_;
  std::vector<effectiveness::FactorInsight> insights_;
  std::vector<effectiveness::ReturnInterval> intervals_;
  std::vector<FactorInsightRow::Entry> entries_;
  table::TableSort sort_;
};

}  // namespace zorvane::screens
