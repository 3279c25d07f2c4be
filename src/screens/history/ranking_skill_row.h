#pragma once

// One holding horizon of the "排序与成本" panel (44 high): whether the order of the Top10 picks
// carries information and what is left of their edge after the trading cost. Its columns are
// its table declaration.

#include "effectiveness/ranking_skill.h"
#include "screens/table/table_declaration.h"

#include <QPoint>
#include <QRect>
#include <QString>

#include <optional>
#include <vector>

class QPainter;

namespace zorvane::screens {

class RankingSkillRow {
 public:
  // The figures of one horizon, all from the same skill record.
  struct Entry {
    const effectiveness::RankIc* rankIc = nullptr;
    const effectiveness::Payoff* payoff = nullptr;
    const effectiveness::NetPeriod* net = nullptr;
  };
  // The four horizons of `skill`, T+1 first.
  static std::vector<Entry> entries(const effectiveness::RankingSkill& skill);

  static const table::TableDeclaration<Entry>& table();
  static const table::TableColumns& tableColumns() { return table().layout(); }
  // Coefficients whose mean may be noise, and net figures whose mean may be, are drawn faded.
  static void paint(QPainter& painter, const QRect& rect, const Entry& entry);
  // The coefficient's interval and spread, the wins against the losses, or the net figures'
  // interval, by the column under `pos`.
  static QString toolTip(const QRect& rect, const QPoint& pos, const Entry& entry);

  // "+0.052" (three decimals, signed; "0.000" for 0) or "-" for none.
  static QString coefficientText(const std::optional<double>& value);
  // "−0.010 ~ +0.114", or "-" without an interval.
  static QString coefficientRange(const effectiveness::RankIc& rankIc);
  // "1.35" (two decimals; "0.00" for 0) or "-" for none.
  static QString ratioText(const std::optional<double>& value);
  // "58.33%" (`digits` decimals; zero written out) or "-" for none.
  static QString shareText(const std::optional<double>& value, int digits = 2);

  static constexpr int kHeight = 44;
};

}  // namespace zorvane::screens
