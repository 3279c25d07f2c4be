#pragma once

// One rank layer of the history page (46 high, equal columns): label, T+3 win rate and mean,
// T+10 win rate and mean, T+10 sample count.

#include "effectiveness/layer_evidence.h"
#include "effectiveness/layer_stats.h"
#include "screens/table/table_declaration.h"

#include <QStringList>

class QPainter;

namespace zorvane::screens {

class HistoryLayerRow {
 public:
  // A score layer with the intervals of its figures.
  struct Entry {
    const effectiveness::LayerStats* layer = nullptr;
    const effectiveness::LayerEvidence* evidence = nullptr;
  };
  // 分层, T+3胜率, T+3胜率95%区间, T+3均值, T+10胜率, T+10胜率95%区间, T+10均值, 样本.
  static const table::TableDeclaration<Entry>& table();
  static const table::TableColumns& tableColumns() { return table().layout(); }
  // A figure whose mean is not significant is drawn faded.
  static void paint(QPainter& painter, const QRect& rect, const effectiveness::LayerStats& layer,
                    const effectiveness::LayerEvidence& evidence);
  // The interval and significance of the horizon under `pos`, empty elsewhere.
  static QString toolTip(const QRect& rect, const QPoint& pos,
                         const effectiveness::LayerEvidence& evidence);

  static constexpr int kHeight = 46;
};

}  // namespace zorvane::screens
