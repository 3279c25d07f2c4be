/*
 * Panel of per-reason table rows fed by setSnapshot. It keeps the last non-null snapshot, reports
 * how many rows its list holds, and passes kHeight 330 to its TablePanel.
 */
#pragma once

// The factor insights with their weighting suggestions.

#include "screens/report/table/table_panel.h"

#include <memory>

namespace zorvane::store {
struct DashboardSnapshot;
}

namespace zorvane::report {

class FactorTuningPanel : public table::TablePanel {
 public:
  explicit FactorTuningPanel(QWidget* parent = nullptr);

  void setSnapshot(std::shared_ptr<const store::DashboardSnapshot> snapshot);

  int shownRows() const;

  static constexpr int kHeight = 330;

 private:
  std::shared_ptr<const store::DashboardSnapshot> snapshot_;
};

}  // namespace zorvane::report
