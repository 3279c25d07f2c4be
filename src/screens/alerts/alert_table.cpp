#include "screens/alerts/alert_table.h"

#include "screens/kit/palette.h"

namespace zorvane::screens {

const table::TableDeclaration<analytics::AlertRow>& AlertTable::table() {
  using table::CellWeight;
  using table::TableCell;
  using Row = analytics::AlertRow;
  static const table::TableDeclaration<Row> declaration(
      QStringLiteral("持仓提醒"),
      {
          {.heading = QStringLiteral("提醒"),
           .width = 30,
           .cell =
               [](const Row& r) {
                 return TableCell::plain(QString::fromStdString(r.title), Palette::tone(r.tone));
               },
           .look = {12, CellWeight::Heavy}},
          {.heading = QStringLiteral("时间"),
           .width = 14,
           .cell = [](const Row& r) { return TableCell::time(QString::fromStdString(r.time)); },
           .look = {11, CellWeight::Regular, Palette::mutedGrey()}},
          {.heading = QStringLiteral("详情"),
           .width = 56,
           .cell = [](const Row& r) { return TableCell::plain(QString::fromStdString(r.detail)); },
           .look = {11, CellWeight::Regular, Palette::secondaryGrey()}},
      });
  return declaration;
}

}  // namespace zorvane::screens
