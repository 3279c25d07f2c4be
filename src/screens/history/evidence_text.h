#pragma once

// The texts that say how sure an effectiveness figure is: interval tooltips, the muted colour
// of a figure that is not significant, and the "计算口径" notes of the panels.

#include "effectiveness/period_stats.h"
#include "effectiveness/return_interval.h"

#include <QColor>
#include <QString>

namespace zorvane::screens {

class EvidenceText {
 public:
  // "T+3 胜率 95%区间 45.10% ~ 58.30%", the mean interval, the significance with its p-value and
  // the sample count, one per line.
  static QString toolTip(const QString& figure, const effectiveness::ReturnInterval& interval);
  // The interval of the win rate, "45.10% ~ 58.30%" or "-".
  static QString winRange(const effectiveness::ReturnInterval& interval);
  static QString significance(const effectiveness::ReturnInterval& interval);
  // "扣除往返成本 0.20% 后 净胜率 52.10% · 净均值 +0.35%".
  static QString netLine(double costPct, const effectiveness::PeriodStats& net);
  // `color` as it is for a significant figure, faded for one that may be noise.
  static QColor figureColor(const QColor& color, const effectiveness::ReturnInterval& interval);

  // The "计算口径" notes.
  static QString periodsNote();
  static QString layersNote();
  static QString entryGroupsNote();
  static QString factorsNote();
  static QString skillNote();
  static QString curveNote();
};

}  // namespace zorvane::screens
