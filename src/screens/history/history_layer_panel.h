#pragma once

// Win rates and means by rank layer.

#include "effectiveness/layer_evidence.h"
#include "screens/table/table_panel.h"
#include "screens/table/table_text.h"

#include <memory>

namespace zorvane::store {
struct DashboardSnapshot;
}

namespace zorvane::screens {

class HistoryLayerPanel : public table::TablePanel {
 public:
  explicit HistoryLayerPanel(QWidget* parent = nullptr);

  void setSnapshot(std::shared_ptr<const store::DashboardSnapshot> snapshot);

  int shownRows() const;
  // One row per rank layer.
  static table::TableText tableText(const store::DashboardSnapshot& snapshot);

  // The evidence of layer row `index`; an empty one when there is none (summary report).
  static const effectiveness::LayerEvidence& evidenceOf(const store::DashboardSnapshot& snapshot,
                                                        int index);

  static constexpr int kHeight = 250;

 private:
  std::shared_ptr<const store::DashboardSnapshot> snapshot_;
};

}  // namespace zorvane::screens
