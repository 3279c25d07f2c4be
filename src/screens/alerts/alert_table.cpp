/*
 * Declares the alert list's three columns once and turns a snapshot's alerts into table text
 * through that declaration; AlertTile and the alert copy menu both read these cells, so a change
 * here shows in both.
 */
#include "screens/alerts/alert_table.h"

#include "screens/kit/palette.h"
#include "screens/page/qt_text.h"
#include "snapshot/dashboard_snapshot.h"

namespace zorvane::screens {

const table::TableDeclaration<analytics::AlertRow>& AlertTable::table() {
  using table::CellWeight;
  using table::TableCell;
  using Row = analytics::AlertRow;
  // A function-local static, built on the first call and shared by every later caller; the widths
  // 30, 14 and 56 add up to 100.
  static const table::TableDeclaration<Row> declaration(
      QStringLiteral("持仓提醒"),
      {
          {.heading = QStringLiteral("提醒"),
           .width = 30,
           .cell =
               [](const Row& r) {
                 return TableCell::plain(toQString(r.title), Palette::tone(r.tone));
               },
           .look = {12, CellWeight::Heavy}},
          {.heading = QStringLiteral("时间"),
           .width = 14,
           .cell = [](const Row& r) { return TableCell::time(toQString(r.time)); },
           .look = {11, CellWeight::Regular, Palette::mutedGrey()}},
          {.heading = QStringLiteral("详情"),
           .width = 56,
           .cell = [](const Row& r) { return TableCell::plain(toQString(r.detail)); },
           .look = {11, CellWeight::Regular, Palette::secondaryGrey()}},
      });
  return declaration;
}

table::TableText AlertTable::tableText(const snapshot::DashboardSnapshot& snapshot) {
  // The rows come from analytics::alertRows, which is also the list AlertsPage turns into tiles.
  return table().text(analytics::alertRows(snapshot));
}

}  // namespace zorvane::screens
