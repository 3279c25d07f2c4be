#pragma once

// One scan reason's T+10 record (44 high): reason, samples, win rate, mean and the weighting
// suggestion badge.

#include "effectiveness/factor_insight.h"
#include "effectiveness/return_interval.h"
#include "screens/report/table_columns.h"

#include <QStringList>

#include <QColor>

class QPainter;

namespace zorvane::report {

class FactorInsightRow {
 public:
  // 因子/理由 28, 样本 12, 胜率 14, 均值 14, 建议 18 (relative).
  static const TableColumns& tableColumns();
  // Reason, samples, win rate, average and suggestion, as shown.
  static QStringList cellTexts(const effectiveness::FactorInsight& insight,
                               const effectiveness::ReturnInterval& interval);
  static void paint(QPainter& painter, const QRect& rect, const effectiveness::FactorInsight& insight,
                    const effectiveness::ReturnInterval& interval);
  // Red for a significant gain, green for a significant loss, muted grey otherwise.
  static QColor significanceColor(const effectiveness::ReturnInterval& interval);

  // "建议加权" red, "建议降权" green, anything else amber.
  static QColor suggestionColor(const std::string& suggestion);
  // The win rate with two decimals and "%" ("-%" for 0).
  static QString winCell(const effectiveness::FactorInsight& insight);

  static constexpr int kHeight = 44;
};

}  // namespace zorvane::report
