/*
 * Declares the four-column data-source table once and paints rows through it. fromHealthRow turns
 * an analytics row into display strings and a colour, evaluating its status and tone against the
 * given clock, so the same file can show a different state later without any new data. The one
 * declaration supplies the header layout, the row painting and the copied text.
 */
#include "screens/status/data_source_health_tile.h"

#include "screens/kit/cell_painter.h"
#include "screens/kit/palette.h"
#include "screens/page/qt_text.h"

#include <QPainter>

namespace zorvane::screens {

using screens::CellPainter;
using screens::Palette;

DataSourceHealthTile::Row DataSourceHealthTile::Row::fromHealthRow(
    const analytics::DataSourceHealthRow& row, const store::Clock& clock) {
  // Status label and tone both depend on the clock, so a Row is a picture of one moment; rows must
  // be rebuilt for staleness to show.
  return {toQString(row.label), toQString(row.statusLabel(clock)),
          Palette::tone(row.tone(clock)), toQString(row.modifiedText()),
          toQString(row.path)};
}

const screens::table::TableDeclaration<DataSourceHealthTile::Row>& DataSourceHealthTile::table() {
  using screens::table::CellWeight;
  using screens::table::TableCell;
  // The status column is fixed at 86 while the other three share the remaining width in the
  // proportion 20:20:34.
  static const screens::table::TableDeclaration<Row> declaration(
      QStringLiteral("数据源健康"),
      {
          {.heading = QStringLiteral("数据"),
           .width = 20,
           .cell = [](const Row& r) { return TableCell::plain(r.label); },
           .look = {13, CellWeight::Bold}},
          {.heading = QStringLiteral("状态"),
           .width = 86,
           .fixed = true,
           .cell = [](const Row& r) { return TableCell::plain(r.statusLabel, r.color); },
           .look = {12, CellWeight::Heavy, {}, true}},
          {.heading = QStringLiteral("更新时间"),
           .width = 20,
           .cell = [](const Row& r) { return TableCell::time(r.modifiedText); },
           .look = {12, CellWeight::Regular}},
          {.heading = QStringLiteral("路径"),
           .width = 34,
           .cell = [](const Row& r) { return TableCell::plain(r.path); },
           .look = {12, CellWeight::Regular, Palette::secondaryGrey()}},
      });
  return declaration;
}

void DataSourceHealthTile::paint(QPainter& painter, const QRect& rect, const Row& row) {
  // Painting goes through the shared declaration, so cells line up with the header built from the
  // same layout.
  table().paint(painter, rect, row);
}

}  // namespace zorvane::screens
