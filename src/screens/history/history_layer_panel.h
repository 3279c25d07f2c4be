#pragma once

// Win rates and means by rank layer.

#include "effectiveness/layer_evidence.h"
#include "screens/table/table_panel.h"
#include "screens/table/table_text.h"

#include <memory>

namespace zorvane::snapshot {
struct DashboardSnapshot;
}

namespace zorvane::screens {

class HistoryLayerPanel : public table::TablePanel {
 public:
  explicit HistoryLayerPanel(QWidget* parent = nullptr);

  void setSnapshot(std::shared_ptr<const snapshot::DashboardSnapshot> snapshot);

  int shownRows() const;
  // One row per rank layer.
  static table::TableText tableText(const snapshot::DashboardSnapshot& snapshot);

  // The evidence of layer row `index`; an empty one when there is none (summary report).
  static const effectiveness::LayerEvidence& evidenceOf(const snapshot::DashboardSnapshot& snapshot,
                                                        int index);

  static constexpr int kHeight = 250;

 private:
  std::shared_ptr<const snapshot::DashboardSnapshot> snapshot_;
};

}  // namespace zorvane::screens
