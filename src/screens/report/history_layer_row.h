#pragma once

// One rank layer of the history page (46 high, equal columns): label, T+3 win rate and mean,
// T+10 win rate and mean, T+10 sample count.

#include "effectiveness/layer_evidence.h"
#include "effectiveness/layer_stats.h"
#include "screens/report/table_columns.h"

#include <QStringList>

class QPainter;

namespace zorvane::report {

class HistoryLayerRow {
 public:
  // 分层, T+3胜率, T+3均值, T+10胜率, T+10均值, 样本.
  static const TableColumns& tableColumns();
  // Layer, T+3 win and average, T+10 win and average, samples, as shown.
  static QStringList cellTexts(const effectiveness::LayerStats& layer,
                               const effectiveness::LayerEvidence& evidence);
  // A figure whose mean is not significant is drawn faded.
  static void paint(QPainter& painter, const QRect& rect, const effectiveness::LayerStats& layer,
                    const effectiveness::LayerEvidence& evidence);
  // The interval and significance of the horizon under `pos`, empty elsewhere.
  static QString toolTip(const QRect& rect, const QPoint& pos,
                         const effectiveness::LayerEvidence& evidence);

  static constexpr int kHeight = 46;
};

}  // namespace zorvane::report
