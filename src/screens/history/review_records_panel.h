#pragma once

// The latest 80 recommendation records with their outcomes.

#include "screens/history/review_record_row.h"
#include "screens/table/table_panel.h"
#include "screens/table/table_sort.h"
#include "screens/table/table_text.h"

#include <memory>

namespace zorvane::snapshot {
struct DashboardSnapshot;
}

namespace zorvane::screens {

class ReviewRecordsPanel : public table::TablePanel {
 public:
  explicit ReviewRecordsPanel(QWidget* parent = nullptr);

  void setSnapshot(std::shared_ptr<const snapshot::DashboardSnapshot> snapshot);

  int shownRows() const;
  // The heading sort; it lives as long as the panel, across reloads.
  void setSort(const table::TableSort& sort);

  // The review records shown (the first kMaxRows).
  static std::vector<ReviewRecordRow::Entry> entries(const snapshot::DashboardSnapshot& snapshot);
  static table::TableText tableText(const snapshot::DashboardSnapshot& snapshot);

  static constexpr std::size_t kMaxRows = 80;
  static constexpr int kHeight = 430;

 private:
  std::shared_ptr<const snapshot::DashboardSnapshot> snapshot_;
  std::vector<ReviewRecordRow::Entry> shown_;
  table::TableSort sort_;
};

}  // namespace zorvane::screens
