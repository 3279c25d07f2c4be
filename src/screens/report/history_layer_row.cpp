#include "screens/report/history_layer_row.h"

#include "screens/report/cell_painter.h"
#include "screens/report/history_period_row.h"
#include "screens/report/palette.h"

namespace zorvane::report {

const table::TableColumns& HistoryLayerRow::tableColumns() {
  static const table::TableColumns columns{
      table::TableColumns::relativeColumn(QStringLiteral("分层"), 1),
      table::TableColumns::relativeColumn(QStringLiteral("T+3胜率"), 1),
      table::TableColumns::relativeColumn(QStringLiteral("T+3均值"), 1),
      table::TableColumns::relativeColumn(QStringLiteral("T+10胜率"), 1),
      table::TableColumns::relativeColumn(QStringLiteral("T+10均值"), 1),
      table::TableColumns::relativeColumn(QStringLiteral("样本"), 1),
  };
  return columns;
}

QStringList HistoryLayerRow::cellTexts(const effectiveness::LayerStats& layer) {
  return {QString::fromStdString(layer.label),
          QString::fromStdString(layer.t3.winText()),
          HistoryPeriodRow::averageCell(layer.t3),
          QString::fromStdString(layer.t10.winText()),
          HistoryPeriodRow::averageCell(layer.t10),
          QString::number(layer.t10.count)};
}

void HistoryLayerRow::paint(QPainter& painter, const QRect& rect,
                            const effectiveness::LayerStats& layer) {
  const auto cells = tableColumns().cells(rect);
  const QStringList texts = cellTexts(layer);
  CellPainter::text(painter, cells[0], texts[0], Palette::heavyFont(14), Palette::ink());
  CellPainter::text(painter, cells[1], texts[1], Palette::font(13), Palette::ink());
  CellPainter::text(painter, cells[2], texts[2], Palette::boldFont(13),
                    Palette::signColor(layer.t3.avgReturn));
  CellPainter::text(painter, cells[3], texts[3], Palette::font(13), Palette::ink());
  CellPainter::text(painter, cells[4], texts[4], Palette::boldFont(13),
                    Palette::signColor(layer.t10.avgReturn));
  CellPainter::text(painter, cells[5], texts[5], Palette::font(13), Palette::ink());
}

}  // namespace zorvane::report
