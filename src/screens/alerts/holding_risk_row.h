#pragma once

// One recorded position (open or closed) against the shadow pool, as a table row (46 high):
// stock, buy price, hard stop (green), target (red), the shadow verdict and the note.

#include "screens/table/table_declaration.h"
#include "store/holding_row.h"
#include "store/shadow_row.h"

#include <QColor>
#include <QString>
#include <QStringList>

class QPainter;

namespace zorvane::screens {

class HoldingRiskRow {
 public:
  // A position with the pool's row of its code (null when it is not in the pool).
  struct Entry {
    const store::HoldingRow* holding = nullptr;
    const store::ShadowRow* shadow = nullptr;
  };
  // 股票 22, 买入价 12, 止损 12 (green), 目标 12 (red), 影子状态 18, 备注 24 (relative).
  static const table::TableDeclaration<Entry>& table();
  static const table::TableColumns& tableColumns() { return table().layout(); }
  // "未入影子池" in muted grey without a shadow row, else the shadow row's signal.
  static std::pair<QString, QColor> shadowState(const store::ShadowRow* shadow);
  // The note, or the side label ("已卖出" / "持有") when it is empty.
  static QString noteText(const store::HoldingRow& holding);

  static constexpr int kHeight = 46;
};

}  // namespace zorvane::screens
