#pragma once

// "排序与成本": does the order of the Top10 picks carry information, and does their edge survive
// the round-trip trading cost? One row per holding horizon, the cost and the list's turnover
// underneath.

#include "screens/table/table_panel.h"
#include "screens/table/table_text.h"

#include <QString>

#include <memory>

namespace zorvane::snapshot {
struct DashboardSnapshot;
}

namespace zorvane::screens {

class RankingSkillPanel : public table::TablePanel {
 public:
  explicit RankingSkillPanel(QWidget* parent = nullptr);

  void setSnapshot(std::shared_ptr<const snapshot::DashboardSnapshot> snapshot);

  int shownRows() const;
  // One row per horizon; no rows when the statistics come from the summary report.
  static table::TableText tableText(const snapshot::DashboardSnapshot& snapshot);
  // "往返成本 0.20% · 近20日新进比例 88.5%": the cost of the figures (the settings' cost without
  // them) and the list's new share over its recent dates.
  static QString footerText(const snapshot::DashboardSnapshot& snapshot);

  static constexpr int kHeight = 306;

 private:
  std::shared_ptr<const snapshot::DashboardSnapshot> snapshot_;
};

}  // namespace zorvane::screens
