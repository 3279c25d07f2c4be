/*
 * Formats and paints one holding-period row of a six-column table: period, closed samples, win
 * rate, its 95% interval, mean return and a verdict badge. verdict classifies a PeriodStats.
 * cellTexts and paint both call it, so the badge text and its colour come from the same rule.
 */
#include "screens/report/history_period_row.h"

#include "screens/report/cell_painter.h"
#include "screens/report/evidence_text.h"
#include "screens/report/palette.h"
#include "store/text_formats.h"

namespace zorvane::report {

const TableColumns& HistoryPeriodRow::tableColumns() {
  static const TableColumns columns{
      TableColumns::relativeColumn(QStringLiteral("周期"), 1),
      TableColumns::relativeColumn(QStringLiteral("闭合样本"), 1),
      TableColumns::relativeColumn(QStringLiteral("胜率"), 1),
      TableColumns::relativeColumn(QStringLiteral("胜率95%区间"), 1.6),
      TableColumns::relativeColumn(QStringLiteral("平均收益"), 1),
      TableColumns::relativeColumn(QStringLiteral("判断"), 2),
  };
  return columns;
}

// The checks run in order. No samples means waiting; a win rate ≥ 55 with a non-negative mean is
// effective; otherwise ≥ 45 is neutral; anything lower needs more checking. For example, win rate
// 60 with mean −0.5 fails the second test and lands on 中性观察.
std::pair<QString, QColor> HistoryPeriodRow::verdict(const effectiveness::PeriodStats& period) {
  if (period.count == 0) {
    return {QStringLiteral("等待样本闭合"), Palette::green()};
  }
  if (period.winRate >= 55 && period.avgReturn >= 0) {
    return {QStringLiteral("偏有效"), Palette::red()};
  }
  if (period.winRate >= 45) {
    return {QStringLiteral("中性观察"), Palette::amber()};
  }
  return {QStringLiteral("需要继续验证"), Palette::green()};
}

QString HistoryPeriodRow::countCell(const effectiveness::PeriodStats& period) {
  // Strips a leading "样本数 " from countText so the cell shows only what follows it; text without
  // that prefix is kept whole.
  QString text = QString::fromStdString(period.countText());
  const QString prefix = QStringLiteral("样本数 ");
  return text.startsWith(prefix) ? text.mid(prefix.size()) : text;
}

QString HistoryPeriodRow::averageCell(const effectiveness::PeriodStats& period) {
  // A zero count shows "-" instead of a signed percent, so an empty period displays no mean.
  return period.count > 0 ? QString::fromStdString(store::formatSignedPercent(period.avgReturn))
                          : QStringLiteral("-");
}

QStringList HistoryPeriodRow::cellTexts(const effectiveness::PeriodStats& period,
                                        const effectiveness::ReturnInterval& interval) {
  return {QString::fromStdString(period.title), countCell(period),
          QString::fromStdString(period.winText()), EvidenceText::winRange(interval),
          averageCell(period), verdict(period).first};
}

void HistoryPeriodRow::paint(QPainter& painter, const QRect& rect,
                             const effectiveness::PeriodStats& period,
                             const effectiveness::ReturnInterval& interval) {
  const auto cells = tableColumns().cells(rect);
  const QStringList texts = cellTexts(period, interval);
  CellPainter::text(painter, cells[0], texts[0], Palette::heavyFont(14), Palette::ink());
  CellPainter::text(painter, cells[1], texts[1], Palette::font(13), Palette::ink());
  CellPainter::text(painter, cells[2], texts[2], Palette::boldFont(13), Palette::red());
  CellPainter::text(painter, cells[3], texts[3], Palette::font(13), Palette::secondaryGrey());
  CellPainter::text(painter, cells[4], texts[4], Palette::boldFont(13),
                    Palette::signColor(period.avgReturn));
  CellPainter::badge(painter, cells[5], texts[5], verdict(period).second);
}

}  // namespace zorvane::report
