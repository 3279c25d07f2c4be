#pragma once

// One holding period of the history page (46 high); its columns are its table declaration.

#include "effectiveness/period_stats.h"
#include "effectiveness/return_interval.h"
#include "screens/table/table_declaration.h"

#include <QStringList>

#include <QColor>
#include <QString>

#include <utility>

class QPainter;

namespace zorvane::screens {

class HistoryPeriodRow {
 public:
  // A holding period with the interval of its figures.
  struct Entry {
    const effectiveness::PeriodStats* period = nullptr;
    const effectiveness::ReturnInterval* interval = nullptr;
  };
  static const table::TableDeclaration<Entry>& table();
  static const table::TableColumns& tableColumns() { return table().layout(); }
  static void paint(QPainter& painter, const QRect& rect, const effectiveness::PeriodStats& period,
                    const effectiveness::ReturnInterval& interval);

  // "等待样本闭合" (no samples), "偏有效" (win >= 55 and mean >= 0), "中性观察" (win >= 45),
  // else "需要继续验证", with their colours.
  static std::pair<QString, QColor> verdict(const effectiveness::PeriodStats& period);
  // The count text without its "样本数 " prefix.
  static QString countCell(const effectiveness::PeriodStats& period);
  // The signed mean when there are samples, else "-".
  static QString averageCell(const effectiveness::PeriodStats& period);

  static constexpr int kHeight = 46;
};

}  // namespace zorvane::screens
