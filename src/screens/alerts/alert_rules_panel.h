#pragma once

// "我的提醒": one row per alert rule of the trader, with its state, in a list showing all of them
// (the page scrolls instead). A row's menu and keys change the rule: "编辑提醒…" (Enter),
// "删除提醒" (Delete), "停用提醒" / "启用提醒" (Space).

#include "analytics/alert_rule_status.h"
#include "screens/page/page_actions.h"
#include "screens/table/table_sort.h"

#include <QWidget>

#include <memory>
#include <vector>

namespace zorvane::snapshot {
struct DashboardSnapshot;
}

namespace zorvane::screens {

class ElidedLabel;
namespace table {
class PaintedRowList;
class TableHeader;
}  // namespace table

class AlertRulesPanel : public QWidget {
 public:
  explicit AlertRulesPanel(const PageActions& actions, QWidget* parent = nullptr);

  void setSnapshot(std::shared_ptr<const snapshot::DashboardSnapshot> snapshot);

  ElidedLabel* caption() const { return caption_; }
  table::PaintedRowList* list() const { return list_; }
  table::TableHeader* header() const { return header_; }
  // The rules in the shown order.
  const std::vector<analytics::AlertRuleStatus>& rows() const { return rows_; }
  // The heading sort; it lives as long as the panel, across reloads.
  void setSort(const table::TableSort& sort);

  // The row's changes, as its menu and keys run them.
  void editRule(int index);
  void deleteRule(int index);
  void toggleRule(int index);

  // "当前 3 条 · 已满足 1 条".
  static QString captionText(const std::vector<analytics::AlertRuleStatus>& rows);

  static constexpr int kRowHeight = 40;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  const analytics::AlertRuleStatus* _rowAt(int index) const;

  PageActions actions_;
  ElidedLabel* caption_;
  table::TableHeader* header_;
  table::PaintedRowList* list_;
  std::vector<analytics::AlertRuleStatus> ownRows_;
  std::vector<analytics::AlertRuleStatus> rows_;
  table::TableSort sort_;
};

}  // namespace zorvane::screens
