/*
 * Turns one effectiveness::ShadowHistoryRecord into a review-table row. cellTexts and textHeadings
 * give ten entries in the same order, but tableColumns has nine cells because name and code share
 * the stock column. A change to any of the three lists must be made in all of them.
 */
#include "screens/report/review_record_row.h"

#include "screens/report/cell_painter.h"
#include "screens/report/palette.h"
#include "screens/report/return_text.h"
#include "store/text_formats.h"

namespace zorvane::report {

const TableColumns& ReviewRecordRow::tableColumns() {
  static const TableColumns columns{
      TableColumns::relativeColumn(QStringLiteral("日期"), 14),
      TableColumns::fixedColumn(QStringLiteral("排名"), 56),
      TableColumns::relativeColumn(QStringLiteral("股票"), 22),
      TableColumns::relativeColumn(QStringLiteral("评分"), 10),
      TableColumns::relativeColumn(QStringLiteral("T+1"), 10),
      TableColumns::relativeColumn(QStringLiteral("T+3"), 10),
      TableColumns::relativeColumn(QStringLiteral("T+5"), 10),
      TableColumns::relativeColumn(QStringLiteral("T+10"), 10),
      TableColumns::relativeColumn(QStringLiteral("买点"), 22),
  };
  return columns;
}

QStringList ReviewRecordRow::textHeadings() {
  // These are the ten headings for text output, where 代码 stands as its own column.
  return {QStringLiteral("日期"), QStringLiteral("排名"), QStringLiteral("股票"), QStringLiteral("代码"),
          QStringLiteral("评分"), QStringLiteral("T+1"),  QStringLiteral("T+3"),  QStringLiteral("T+5"),
          QStringLiteral("T+10"), QStringLiteral("买点")};
}

QStringList ReviewRecordRow::cellTexts(const effectiveness::ShadowHistoryRecord& record) {
  // Rank 3 shows as "#3", and the score keeps two decimals.
  return {QString::fromStdString(record.tradeDate),
          QStringLiteral("#") + QString::number(record.rank),
          QString::fromStdString(record.name),
          QString::fromStdString(record.code),
          QString::fromStdString(store::formatNumber(record.score, 2)),
          ReturnText::text(record.t1Return, record.hasT1),
          ReturnText::text(record.t3Return, record.hasT3),
          ReturnText::text(record.t5Return, record.hasT5),
          ReturnText::text(record.t10Return, record.hasT10),
          QString::fromStdString(record.buyableSummary)};
}

void ReviewRecordRow::paint(QPainter& painter, const QRect& rect,
                            const effectiveness::ShadowHistoryRecord& record) {
  const auto cells = tableColumns().cells(rect);
  const QStringList texts = cellTexts(record);
  CellPainter::text(painter, cells[0], texts[0], Palette::font(13), Palette::ink());
  CellPainter::text(painter, cells[1], texts[1], Palette::boldFont(13), Palette::ink());
  // Name and code (texts 2 and 3) share one stock cell, so every later text sits one index past
  // its cell.
  CellPainter::stockCell(painter, cells[2], texts[2], texts[3]);
  CellPainter::text(painter, cells[3], texts[4], Palette::font(13), Palette::ink());
  // The four return cells are painted from the raw value and its has-flag, not from texts 5 to 8.
  ReturnText::paint(painter, cells[4], record.t1Return, record.hasT1);
  ReturnText::paint(painter, cells[5], record.t3Return, record.hasT3);
  ReturnText::paint(painter, cells[6], record.t5Return, record.hasT5);
  ReturnText::paint(painter, cells[7], record.t10Return, record.hasT10);
  // Cell 8 takes text 9, the buy-point summary.
  CellPainter::text(painter, cells[8], texts[9], Palette::font(12), Palette::secondaryGrey());
}

}  // namespace zorvane::report
