#pragma once

// Sell advice for every open position, with the configured risk style in the caption; a list
// showing all of them, the page scrolling instead ("暂无持仓，先添加持仓后生成卖出策略" without
// open positions).

#include "analytics/sell_advice_row.h"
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

class SellAdvicePanel : public QWidget {
 public:
  explicit SellAdvicePanel(QWidget* parent = nullptr);

  void setSnapshot(std::shared_ptr<const snapshot::DashboardSnapshot> snapshot);

  ElidedLabel* caption() const { return caption_; }
  table::PaintedRowList* list() const { return list_; }
  // The rows in the shown order.
  const std::vector<analytics::SellAdviceRow>& rows() const { return rows_; }
  table::TableHeader* header() const { return header_; }
  // The heading sort; it lives as long as the panel, across reloads.
  void setSort(const table::TableSort& sort);


 private:
  ElidedLabel* caption_;
  table::TableHeader* header_;
  table::PaintedRowList* list_;
  std::vector<analytics::SellAdviceRow> ownRows_;
  std::vector<analytics::SellAdviceRow> rows_;
  table::TableSort sort_;
};

}  // namespace zorvane::screens
