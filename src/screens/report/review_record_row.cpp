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

void ReviewRecordRow::paint(QPainter& painter, const QRect& rect,
                            const effectiveness::ShadowHistoryRecord& record) {
  const auto cells = tableColumns().cells(rect);
  CellPainter::text(painter, cells[0], QString::fromStdString(record.tradeDate), Palette::font(13),
                    Palette::ink());
  CellPainter::text(painter, cells[1], QStringLiteral("#") + QString::number(record.rank),
                    Palette::boldFont(13), Palette::ink());
  CellPainter::stockCell(painter, cells[2], QString::fromStdString(record.name),
                         QString::fromStdString(record.code));
  CellPainter::text(painter, cells[3], QString::fromStdString(store::formatNumber(record.score, 2)),
                    Palette::font(13), Palette::ink());
  ReturnText::paint(painter, cells[4], record.t1Return, record.hasT1);
  ReturnText::paint(painter, cells[5], record.t3Return, record.hasT3);
  ReturnText::paint(painter, cells[6], record.t5Return, record.hasT5);
  ReturnText::paint(painter, cells[7], record.t10Return, record.hasT10);
  CellPainter::text(painter, cells[8], QString::fromStdString(record.buyableSummary),
                    Palette::font(12), Palette::secondaryGrey());
}

}  // namespace zorvane::report
