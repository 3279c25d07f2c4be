/*
 * Declares a 430-high table panel. It keeps the last snapshot given to it and lists at most
 * kMaxRows of that snapshot's recent records.
 */
#pragma once

// The latest 80 recommendation records with their outcomes.

#include "screens/report/table_panel.h"

#include <memory>

namespace zorvane::store {
struct DashboardSnapshot;
}

namespace zorvane::report {

class ReviewRecordsPanel : public TablePanel {
 public:
  explicit ReviewRecordsPanel(QWidget* parent = nullptr);

  void setSnapshot(std::shared_ptr<const store::DashboardSnapshot> snapshot);

  int shownRows() const;

  static constexpr std::size_t kMaxRows = 80;
  static constexpr int kHeight = 430;

 private:
  std::shared_ptr<const store::DashboardSnapshot> snapshot_;
};

}  // namespace zorvane::report
