/*
 * Declares the holdings risk table once and supplies the two cell texts that need logic: the
 * shadow verdict and the note. Each column reads an Entry and dereferences its holding pointer, so
 * every Entry given to the table needs a non-null holding; only the shadow pointer may be null.
 */
#include "screens/alerts/holding_risk_row.h"

#include "analytics/shadow_signals.h"
#include "screens/kit/cell_painter.h"
#include "screens/kit/palette.h"
#include "screens/page/qt_text.h"
#include "store/text_formats.h"

#include <QPainter>

namespace zorvane::screens {

namespace {

using HoldingEntry = HoldingRiskRow::Entry;
using table::CellWeight;
using table::SortFirst;
using table::TableCell;

// Prices show three decimals and carry the raw value with them; the default colour is an invalid
// QColor, meaning none is given.
TableCell _price(double value, QColor color = {}) {
  return TableCell::figure(toQString(store::formatNumber(value, 3)), value, 3,
                           std::move(color));
}

}  // namespace

const table::TableDeclaration<HoldingEntry>& HoldingRiskRow::table() {
  // A static local, built on the first call. The risk list's header, painter and copy text all
  // come from this one declaration, and the price columns set SortFirst::Descending where the text
  // columns set Ascending; AlertsPage passes these to the header through sortFirsts().
  static const table::TableDeclaration<HoldingEntry> declaration(
      QStringLiteral("我的持仓风险检查"),
      {
          {.heading = QStringLiteral("股票"),
           .width = 22,
           .cell = [](const HoldingEntry& e) { return TableCell::plain(toQString(e.holding->name)); },
           .code = [](const HoldingEntry& e) { return TableCell::code(toQString(e.holding->code)); },
           .sort = SortFirst::Ascending},
          {.heading = QStringLiteral("买入价"),
           .width = 12,
           .cell = [](const HoldingEntry& e) { return _price(e.holding->buyPrice); },
           .look = {13, CellWeight::Bold},
           .sort = SortFirst::Descending},
          {.heading = QStringLiteral("止损"),
           .width = 12,
           .cell = [](const HoldingEntry& e) { return _price(e.holding->hardStop, Palette::green()); },
           .look = {13, CellWeight::Bold},
           .sort = SortFirst::Descending},
          {.heading = QStringLiteral("目标"),
           .width = 12,
           .cell = [](const HoldingEntry& e) { return _price(e.holding->targetPrice, Palette::red()); },
           .look = {13, CellWeight::Bold},
           .sort = SortFirst::Descending},
          {.heading = QStringLiteral("影子状态"),
           .width = 18,
           .cell =
               [](const HoldingEntry& e) {
                 const auto [label, color] = shadowState(e.shadow);
                 return TableCell::plain(label, color);
               },
           .look = {12, CellWeight::Heavy, {}, true},
           .sort = SortFirst::Ascending},
          {.heading = QStringLiteral("备注"),
           .width = 24,
           .cell = [](const HoldingEntry& e) { return TableCell::plain(noteText(*e.holding)); },
           .look = {12, CellWeight::Regular, Palette::secondaryGrey()},
           .sort = SortFirst::Ascending},
      });
  return declaration;
}

std::pair<QString, QColor> HoldingRiskRow::shadowState(const store::ShadowRow* shadow) {
  if (shadow == nullptr) {
    return {QStringLiteral("未入影子池"), Palette::mutedGrey()};
  }
  // Otherwise the verdict comes from the pool row's execution signal: its label becomes the text
  // and its tone becomes the palette colour.
  const analytics::ExecutionSignal signal = analytics::_shadowSignal(*shadow);
  return {toQString(signal.label), Palette::tone(signal.tone)};
}

QString HoldingRiskRow::noteText(const store::HoldingRow& holding) {
  // For example, a holding with an empty note shows sideLabel(), while a note of "观察" shows as it
  // is.
  return toQString(holding.note.empty() ? holding.sideLabel() : holding.note);
}

}  // namespace zorvane::screens
