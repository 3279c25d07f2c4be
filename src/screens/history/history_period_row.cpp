/*
 * Defines the six columns of a holding-period row and the helpers that turn a period's statistics
 * into cell text and a verdict. The declaration is built once and serves both painting and the
 * panel's copied table text. The layer and skill rows reuse averageCell for their means.
 */
#include "screens/history/history_period_row.h"

#include "screens/history/evidence_text.h"
#include "screens/kit/cell_painter.h"
#include "screens/kit/palette.h"
#include "screens/page/qt_text.h"
#include "store/text_formats.h"

namespace zorvane::screens {

const table::TableDeclaration<HistoryPeriodRow::Entry>& HistoryPeriodRow::table() {
  using table::CellWeight;
  using table::TableCell;
  static const table::TableDeclaration<Entry> declaration(
      QStringLiteral("影子Top10历史验证详情"),
      {
          {.heading = QStringLiteral("周期"),
           .width = 1,
           .cell = [](const Entry& e) { return TableCell::plain(toQString(e.period->title)); },
           .look = {14, CellWeight::Heavy}},
          {.heading = QStringLiteral("闭合样本"),
           .width = 1,
           .cell = [](const Entry& e) { return TableCell::integer(countCell(*e.period), double(e.period->count)); },
           .look = {13, CellWeight::Regular}},
          {.heading = QStringLiteral("胜率"),
           .width = 1,
           .cell =
               [](const Entry& e) {
                 // The win rate is always drawn in red, whatever its value.
                 return TableCell::rate(toQString(e.period->winText()), e.period->winRate,
                                        Palette::red());
               },
           .look = {13, CellWeight::Bold}},
          {.heading = QStringLiteral("胜率95%区间"),
           .width = 1.6,
           .cell = [](const Entry& e) { return TableCell::plain(EvidenceText::winRange(*e.interval)); },
           .look = {13, CellWeight::Regular, Palette::secondaryGrey()}},
          {.heading = QStringLiteral("平均收益"),
           .width = 1,
           .cell =
               [](const Entry& e) {
                 return TableCell::percent(averageCell(*e.period), e.period->avgReturn,
                                           Palette::signColor(e.period->avgReturn));
               },
           .look = {13, CellWeight::Bold}},
          {.heading = QStringLiteral("判断"),
           .width = 2,
           .cell =
               [](const Entry& e) {
                 const auto [label, color] = verdict(*e.period);
                 return TableCell::plain(label, color);
               },
           .look = {12, CellWeight::Heavy, {}, true}},
      });
  return declaration;
}

std::pair<QString, QColor> HistoryPeriodRow::verdict(const effectiveness::PeriodStats& period) {
  // A zero count takes precedence over the thresholds: whatever winRate holds, the row reads
  // 等待样本闭合.
  if (period.count == 0) {
    return {QStringLiteral("等待样本闭合"), Palette::green()};
  }
  // Both conditions are needed. For example, winRate 60 with avgReturn -0.5 fails here and falls
  // to 中性观察, while winRate 40 falls through to 需要继续验证.
  if (period.winRate >= 55 && period.avgReturn >= 0) {
    return {QStringLiteral("偏有效"), Palette::red()};
  }
  if (period.winRate >= 45) {
    return {QStringLiteral("中性观察"), Palette::amber()};
  }
  return {QStringLiteral("需要继续验证"), Palette::green()};
}

QString HistoryPeriodRow::countCell(const effectiveness::PeriodStats& period) {
  QString text = toQString(period.countText());
  const QString prefix = QStringLiteral("样本数 ");
  // For example, "样本数 12" becomes "12"; text without the prefix is returned as it is.
  return text.startsWith(prefix) ? text.mid(prefix.size()) : text;
}

QString HistoryPeriodRow::averageCell(const effectiveness::PeriodStats& period) {
  // A zero count shows "-" instead of formatting whatever avgReturn holds.
  return period.count > 0 ? toQString(store::formatSignedPercent(period.avgReturn))
                          : QStringLiteral("-");
}

void HistoryPeriodRow::paint(QPainter& painter, const QRect& rect,
                             const effectiveness::PeriodStats& period,
                             const effectiveness::ReturnInterval& interval) {
  // The Entry holds the addresses of period and interval, so both must outlive the paint call.
  table().paint(painter, rect, Entry{&period, &interval});
}

}  // namespace zorvane::screens
