#include "screens/report/history_layer_row.h"

#include "screens/report/cell_painter.h"
#include "screens/report/history_period_row.h"
#include "screens/report/palette.h"

namespace zorvane::report {

const TableColumns& HistoryLayerRow::tableColumns() {
  static const TableColumns columns{
      TableColumns::relativeColumn(QStringLiteral("分层"), 1),
      TableColumns::relativeColumn(QStringLiteral("T+3胜率"), 1),
      TableColumns::relativeColumn(QStringLiteral("T+3均值"), 1),
      TableColumns::relativeColumn(QStringLiteral("T+10胜率"), 1),
      TableColumns::relativeColumn(QStringLiteral("T+10均值"), 1),
      TableColumns::relativeColumn(QStringLiteral("样本"), 1),
  };
  return columns;
}

void HistoryLayerRow::paint(QPainter& painter, const QRect& rect,
                            const effectiveness::LayerStats& layer) {
  const auto cells = tableColumns().cells(rect);
  CellPainter::text(painter, cells[0], QString::fromStdString(layer.label), Palette::heavyFont(14),
                    Palette::ink());
  CellPainter::text(painter, cells[1], QString::fromStdString(layer.t3.winText()), Palette::font(13),
                    Palette::ink());
  CellPainter::text(painter, cells[2], HistoryPeriodRow::averageCell(layer.t3), Palette::boldFont(13),
                    Palette::signColor(layer.t3.avgReturn));
  CellPainter::text(painter, cells[3], QString::fromStdString(layer.t10.winText()),
                    Palette::font(13), Palette::ink());
  CellPainter::text(painter, cells[4], HistoryPeriodRow::averageCell(layer.t10),
                    Palette::boldFont(13), Palette::signColor(layer.t10.avgReturn));
  CellPainter::text(painter, cells[5], QString::number(layer.t10.count), Palette::font(13),
                    Palette::ink());
}

}  // namespace zorvane::report
