/*
 * Declares the nine alert-rule columns once, as a TableDeclaration over AlertRuleStatus. The rules
 * panel sorts, paints and copies through it, and tableText writes the rows from a snapshot. A
 * missing price or change shows "-" and carries no number; an empty name, expiry or last-fired
 * time also shows "-".
 */
#include "screens/alerts/alert_rule_table.h"

#include "screens/kit/palette.h"
#include "screens/page/qt_text.h"
#include "snapshot/dashboard_snapshot.h"
#include "store/text_formats.h"

namespace zorvane::screens {

namespace {

using RuleStatus = analytics::AlertRuleStatus;
using table::CellWeight;
using table::SortFirst;
using table::TableCell;

// Used for the name, the expiry and the last-fired time.
QString _orDash(const std::string& text) {
  return text.empty() ? QStringLiteral("-") : toQString(text);
}

}  // namespace

const table::TableDeclaration<RuleStatus>& AlertRuleTable::table() {
  // Built once on first use and shared by every call.
  static const table::TableDeclaration<RuleStatus> declaration(
      QStringLiteral("我的提醒"),
      {
          {.heading = QStringLiteral("代码"),
           .width = 9,
           .cell = [](const RuleStatus& s) { return TableCell::code(toQString(s.rule.code)); },
           .look = {13, CellWeight::Bold},
           .sort = SortFirst::Ascending},
          {.heading = QStringLiteral("名称"),
           .width = 10,
           .cell = [](const RuleStatus& s) { return TableCell::plain(_orDash(s.name)); },
           .look = {13, CellWeight::Bold},
           .sort = SortFirst::Ascending},
          {.heading = QStringLiteral("条件"),
           .width = 13,
           .cell = [](const RuleStatus& s) { return TableCell::plain(toQString(s.rule.conditionText())); },
           .sort = SortFirst::Ascending},
          {.heading = QStringLiteral("现价"),
           .width = 8,
           .cell =
               [](const RuleStatus& s) {
                 // With a price, the cell shows it with two decimals and carries it as its value;
                 // without one, it shows "-" and carries no value.
                 return s.price ? TableCell::figure(toQString(store::formatFixed(*s.price, 2)), s.price, 2)
                                : TableCell::figure(QStringLiteral("-"), std::nullopt, 2);
               },
           .look = {13, CellWeight::Bold},
           .sort = SortFirst::Descending},
          {.heading = QStringLiteral("涨跌幅"),
           .width = 8,
           .cell =
               [](const RuleStatus& s) {
                 // Without a change, the cell shows "-" with no value and no colour.
                 if (!s.pctChange) return TableCell::percent(QStringLiteral("-"), std::nullopt);
                 return TableCell::percent(toQString(store::formatSignedPercent(*s.pctChange)),
                                           s.pctChange, Palette::signColor(*s.pctChange));
               },
           .look = {13, CellWeight::Bold},
           .sort = SortFirst::Descending},
          {.heading = QStringLiteral("状态"),
           .width = 15,
           .cell =
               [](const RuleStatus& s) {
                 // The status text takes the colour of the status's tone.
                 return TableCell::plain(toQString(s.stateLabel()), Palette::tone(s.tone()));
               },
           .look = {12, CellWeight::Heavy, {}, true},
           .sort = SortFirst::Ascending},
          {.heading = QStringLiteral("到期"),
           .width = 10,
           .cell = [](const RuleStatus& s) { return TableCell::time(_orDash(s.rule.expires)); },
           .look = {12, CellWeight::Regular, Palette::secondaryGrey()},
           .sort = SortFirst::Ascending},
          {.heading = QStringLiteral("备注"),
           .width = 12,
           .cell = [](const RuleStatus& s) { return TableCell::plain(toQString(s.rule.note)); },
           .look = {12, CellWeight::Regular, Palette::secondaryGrey()},
           .sort = SortFirst::Ascending},
          {.heading = QStringLiteral("上次触发"),
           .width = 15,
           .cell =
               [](const RuleStatus& s) {
                 // The last-fired time is shortened first; an empty result shows "-".
                 return TableCell::time(_orDash(store::_shortDateTime(s.rule.lastFiredAt)));
               },
           .look = {12, CellWeight::Regular, Palette::secondaryGrey()},
           .sort = SortFirst::Descending},
      });
  return declaration;
}

table::TableText AlertRuleTable::tableText(const snapshot::DashboardSnapshot& snapshot) {
  // The rows are in the order alertRuleStatuses gives, not the panel's current sort.
  return table().text(analytics::alertRuleStatuses(snapshot));
}

}  // namespace zorvane::screens
