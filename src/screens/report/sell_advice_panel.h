#pragma once

// Sell advice for every open position, with the configured risk style in the caption; a lazily
// built list ("暂无持仓，先添加持仓后生成卖出策略" without open positions).

#include "analytics/sell_advice_row.h"

#include <QWidget>

#include <memory>
#include <vector>

namespace zorvane::store {
struct DashboardSnapshot;
}

namespace zorvane::report {

class ElidedLabel;
class PaintedRowList;

class SellAdvicePanel : public QWidget {
 public:
  explicit SellAdvicePanel(QWidget* parent = nullptr);

  void setSnapshot(std::shared_ptr<const store::DashboardSnapshot> snapshot);

  ElidedLabel* caption() const { return caption_; }
  PaintedRowList* list() const { return list_; }
  const std::vector<analytics::SellAdviceRow>& rows() const { return rows_; }

  static constexpr int kHeight = 260;

 private:
  ElidedLabel* caption_;
  PaintedRowList* list_;
  std::vector<analytics::SellAdviceRow> rows_;
};

}  // namespace zorvane::report
