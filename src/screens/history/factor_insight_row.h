#pragma once

// One scan reason's T+10 record (44 high); its columns are its table declaration.

#include "effectiveness/factor_insight.h"
#include "effectiveness/return_interval.h"
#include "screens/table/table_declaration.h"

#include <QStringList>

#include <QColor>

class QPainter;

namespace zorvane::screens {

class FactorInsightRow {
 public:
  // A reason with the interval of its T+10 figures.
  struct Entry {
    const effectiveness::FactorInsight* insight = nullptr;
    const effectiveness::ReturnInterval* interval = nullptr;
  };
  static const table::TableDeclaration<Entry>& table();
  static const table::TableColumns& tableColumns() { return table().layout(); }
  // Red for a significant gain, green for a significant loss, muted grey otherwise.
  static QColor significanceColor(const effectiveness::ReturnInterval& interval);

  // "建议加权" red, "建议降权" green, anything else amber.
  static QColor suggestionColor(effectiveness::FactorInsight::Verdict verdict);
  // A weighting suggestion ("建议加权" / "建议降权") whose T+10 mean is not significant: its
  // text stays, drawn muted.
  static bool unsupported(const Entry& entry);
  // The suggestion cell's colour: the suggestion's own, muted when unsupported.
  static QColor suggestionCellColor(const Entry& entry);
  // "样本不足以支持该建议（p = 0.21，m = 12）" for an unsupported suggestion, `comparisons`
  // reasons judged together; empty otherwise.
  static QString suggestionToolTip(const Entry& entry, std::size_t comparisons);
  // The win rate with two decimals and "%" ("-%" for 0).
  static QString winCell(const effectiveness::FactorInsight& insight);

  // The column of the suggestion.
  static constexpr int kSuggestionColumn = 5;
  static constexpr int kHeight = 44;
};

}  // namespace zorvane::screens
