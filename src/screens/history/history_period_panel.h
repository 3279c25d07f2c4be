#pragma once

// The four holding periods with their verdicts and the current conclusion.

#include "screens/table/table_panel.h"
#include "screens/table/table_text.h"

#include <memory>

namespace zorvane::snapshot {
struct DashboardSnapshot;
}

namespace zorvane::screens {

class HistoryPeriodPanel : public table::TablePanel {
 public:
  explicit HistoryPeriodPanel(QWidget* parent = nullptr);

  void setSnapshot(std::shared_ptr<const snapshot::DashboardSnapshot> snapshot);

  int shownRows() const;
  // T+1, T+3, T+5 and T+10.
  static table::TableText tableText(const snapshot::DashboardSnapshot& snapshot);

  static constexpr int kHeight = 360;

 private:
  std::shared_ptr<const snapshot::DashboardSnapshot> snapshot_;
};

}  // namespace zorvane::screens
