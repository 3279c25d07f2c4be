#pragma once

// "按买点触发分组": did the Top10 picks that were actually buyable do better than the ones that
// never reached their buy point?

#include "screens/table/table_panel.h"
#include "screens/table/table_text.h"

#include <memory>

namespace zorvane::snapshot {
struct DashboardSnapshot;
}

namespace zorvane::screens {

class EntryGroupPanel : public table::TablePanel {
 public:
  explicit EntryGroupPanel(QWidget* parent = nullptr);

  void setSnapshot(std::shared_ptr<const snapshot::DashboardSnapshot> snapshot);

  int shownRows() const;
  // The Top10 split by when the buy point was first reached (always four rows).
  static table::TableText tableText(const snapshot::DashboardSnapshot& snapshot);

  static constexpr int kHeight = 290;

 private:
  std::shared_ptr<const snapshot::DashboardSnapshot> snapshot_;
};

}  // namespace zorvane::screens
