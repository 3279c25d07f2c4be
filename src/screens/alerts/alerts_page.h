#pragma once

// The alerts page: the full alert list, the trader's own alert rules ("我的提醒"), the sell
// advice for every open position, and every recorded position against the shadow pool's
// verdict. Rebuilt from each snapshot. Every list shows all its rows (the page scrolls instead),
// and the lists share the height the page has. A position's row opens the menu "编辑" / "删除"
// of the rail's position rows, so every position (not only the few the rail shows) can be
// changed; its right-click menu also offers "添加提醒…".

#include "analytics/alert_row.h"
#include "screens/alerts/holding_risk_row.h"
#include "screens/page/page_actions.h"
#include "screens/table/table_sort.h"
#include "screens/table/table_text.h"
#include "snapshot/dashboard_snapshot.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class QLabel;
class QMenu;
class QVBoxLayout;

namespace zorvane::screens {

class AlertRulesPanel;
class ElidedLabel;
namespace table {
class PaintedRowList;
class TableHeader;
}  // namespace table
class SellAdvicePanel;

class AlertsPage : public QWidget {
 public:
  explicit AlertsPage(const screens::PageActions& actions, QWidget* parent = nullptr);

  void setSnapshot(std::shared_ptr<const snapshot::DashboardSnapshot> snapshot);

  // Each position with the pool's row of its code (the last one when the code repeats), or null.
  static std::vector<const store::ShadowRow*> pairedShadowRows(const snapshot::DashboardSnapshot& snapshot);
  // The holdings risk table: every position, closed ones included, in file order, with the
  // pool's row of its code.
  static std::vector<HoldingRiskRow::Entry> positionEntries(const snapshot::DashboardSnapshot& snapshot);
  static table::TableText positionsText(const snapshot::DashboardSnapshot& snapshot);

  ElidedLabel* alertsCaption() const { return alertsCaption_; }
  QLabel* alertsEmpty() const { return alertsEmpty_; }
  int alertTileCount() const { return alertCount_; }
  AlertRulesPanel* alertRules() const { return alertRules_; }
  SellAdvicePanel* sellAdvice() const { return sellAdvice_; }
  ElidedLabel* riskCaption() const { return riskCaption_; }
  table::PaintedRowList* riskList() const { return riskList_; }
  // The positions of the risk table in the shown order.
  const std::vector<HoldingRiskRow::Entry>& riskRows() const { return risk_; }
  // The risk table's heading sort; it lives as long as the page, across reloads.
  void setRiskSort(const table::TableSort& sort);
  // Opens the edit / delete menu of the position at `index` of the risk table (a click on the
  // row does this); the menu stays reachable through riskMenu() while it is open.
  void openRiskMenu(int index);
  QMenu* riskMenu() const;
  // The alert list's copy menu at `globalPos` (a right-click anywhere on the list opens it):
  // "复制此行" for the alert under the pointer, "复制全部" and "导出CSV…".
  QMenu* openAlertsCopyMenu(const QPoint& globalPos);
  QWidget* alertsArea() const { return alertsArea_; }

  static constexpr int kSpacing = 14;

 private:
  screens::PageActions actions_;
  std::shared_ptr<const snapshot::DashboardSnapshot> snapshot_;
  std::vector<HoldingRiskRow::Entry> risk_;
  table::TableSort riskSort_;
  ElidedLabel* alertsCaption_;
  QLabel* alertsEmpty_;
  QWidget* alertsArea_;
  QVBoxLayout* alertsColumn_;
  int alertCount_ = 0;
  AlertRulesPanel* alertRules_;
  SellAdvicePanel* sellAdvice_;
  ElidedLabel* riskCaption_;
  table::TableHeader* riskHeader_;
  table::PaintedRowList* riskList_;
  QPointer<QMenu> riskMenu_;
};

}  // namespace zorvane::screens
