/*
 * Declares the sell-advice table's six columns once. That declaration is used both to paint one
 * row into a rectangle and to turn a snapshot's sell advice into table text, so painting and
 * copying show the same cells.
 */
#include "screens/alerts/sell_advice_tile.h"

#include "screens/kit/cell_painter.h"
#include "screens/kit/palette.h"
#include "screens/page/qt_text.h"
#include "snapshot/dashboard_snapshot.h"
#include "store/text_formats.h"

#include <QPainter>

namespace zorvane::screens {

namespace {

using Row = analytics::SellAdviceRow;
using table::CellWeight;
using table::SortFirst;
using table::TableCell;

// Three decimals, with the raw value kept alongside and no colour given, unlike the risk table's
// stop and target.
TableCell _advicePrice(double value) {
  return TableCell::figure(toQString(store::formatNumber(value, 3)), value, 3);
}

}  // namespace

const table::TableDeclaration<Row>& SellAdviceTile::table() {
  // A function-local static, built on the first call from paint, tableText or the panel's header.
  static const table::TableDeclaration<Row> declaration(
      QStringLiteral("持仓卖出策略"),
      {
          {.heading = QStringLiteral("股票"),
           .width = 22,
           .cell = [](const Row& r) { return TableCell::plain(toQString(r.name)); },
           .code = [](const Row& r) { return TableCell::code(toQString(r.code)); },
           .sort = SortFirst::Ascending},
          {.heading = QStringLiteral("现价"),
           .width = 12,
           .cell = [](const Row& r) { return _advicePrice(r.currentPrice); },
           .sort = SortFirst::Descending},
          {.heading = QStringLiteral("成本"),
           .width = 12,
           .cell = [](const Row& r) { return _advicePrice(r.buyPrice); },
           .sort = SortFirst::Descending},
          {.heading = QStringLiteral("盈亏"),
           .width = 12,
           .cell =
               [](const Row& r) {
                 // The signed percent text and its colour both come from pnlPercent, the colour by
                 // its sign, so one value decides both.
                 return TableCell::percent(
                     toQString(store::formatSignedPercent(r.pnlPercent)),
                     r.pnlPercent, Palette::signColor(r.pnlPercent));
               },
           .look = {13, CellWeight::Heavy},
           .sort = SortFirst::Descending},
          {.heading = QStringLiteral("动作"),
           .width = 16,
           .cell =
               [](const Row& r) {
                 // The action text takes the row's tone colour.
                 return TableCell::plain(toQString(r.action), Palette::tone(r.tone));
               },
           .look = {12, CellWeight::Heavy, {}, true},
           .sort = SortFirst::Ascending},
          {.heading = QStringLiteral("原因"),
           .width = 28,
           .cell = [](const Row& r) { return TableCell::plain(toQString(r.reason)); },
           .look = {12, CellWeight::Regular, Palette::secondaryGrey()},
           .sort = SortFirst::Ascending},
      });
  return declaration;
}

void SellAdviceTile::paint(QPainter& painter, const QRect& rect, const Row& row) {
  // Each painted row goes through the shared declaration, so a column change here alters panel
  // rows and copied text alike.
  table().paint(painter, rect, row);
}

table::TableText SellAdviceTile::tableText(const snapshot::DashboardSnapshot& snapshot) {
  // The rows keep the order sellAdviceRows returns, not the panel's sorted order.
  return table().text(analytics::sellAdviceRows(snapshot));
}

}  // namespace zorvane::screens
