/*
 * Converts health rows into display rows and paints each one as four cells: a bold label, a
 * coloured status badge, the modification time and a grey path. The same column set serves the
 * panel's header and every painted row.
 */
#include "screens/manage/data_source_health_tile.h"

#include "screens/report/cell_painter.h"
#include "screens/report/palette.h"

#include <QPainter>

namespace zorvane::manage {

using report::CellPainter;
using report::Palette;
using report::TableColumns;

DataSourceHealthTile::Row DataSourceHealthTile::Row::fromHealthRow(
    const analytics::DataSourceHealthRow& row, const store::Clock& clock) {
  // Status text and colour are worked out against the clock at this moment, so a row keeps showing
  // that state until it is built again.
  return {QString::fromStdString(row.label), QString::fromStdString(row.statusLabel(clock)),
          Palette::fromArgb(row.color(clock)), QString::fromStdString(row.modifiedText()),
          QString::fromStdString(row.path)};
}

const TableColumns& DataSourceHealthTile::tableColumns() {
  // The status column is a fixed 86 wide to fit its badge, and the other three share the remaining
  // width in the ratio 20:20:34.
  static const TableColumns columns{
      TableColumns::relativeColumn(QStringLiteral("数据"), 20),
      TableColumns::fixedColumn(QStringLiteral("状态"), 86),
      TableColumns::relativeColumn(QStringLiteral("更新时间"), 20),
      TableColumns::relativeColumn(QStringLiteral("路径"), 34),
  };
  return columns;
}

void DataSourceHealthTile::paint(QPainter& painter, const QRect& rect, const Row& row) {
  const auto cells = tableColumns().cells(rect);
  CellPainter::text(painter, cells[0], row.label, Palette::boldFont(13), Palette::ink());
  CellPainter::badge(painter, cells[1], row.statusLabel, row.color);
  CellPainter::text(painter, cells[2], row.modifiedText, Palette::font(12), Palette::ink());
  CellPainter::text(painter, cells[3], row.path, Palette::font(12), Palette::secondaryGrey());
}

}  // namespace zorvane::manage
