/*
 * Declares the seven-column factor table and the colour and tooltip rules for its cells. Each row
 * is an Entry that pairs a reason's insight with its T+10 interval through two pointers, and every
 * cell lambda dereferences both of them. A weighting suggestion whose interval is not significant
 * is "unsupported": its cell is drawn muted and gets an explaining tooltip. Each column also
 * carries the sort direction its header applies first.
 */
#include "screens/history/factor_insight_row.h"

#include "screens/history/evidence_text.h"
#include "screens/history/return_text.h"
#include "screens/kit/cell_painter.h"
#include "screens/kit/palette.h"
#include "screens/page/qt_text.h"
#include "store/text_formats.h"

namespace zorvane::screens {

const table::TableDeclaration<FactorInsightRow::Entry>& FactorInsightRow::table() {
  using table::CellWeight;
  using table::SortFirst;
  using table::TableCell;
  // Built once on first call. Reading the column list in order gives 0 reason, 1 samples, 2 win, 3
  // range, 4 mean, 5 suggestion, 6 significance. Index 5 must stay equal to kSuggestionColumn, or
  // the panel's tooltip will hit the wrong column.
  static const table::TableDeclaration<Entry> declaration(
      QStringLiteral("评分权重回测调参"),
      {
          {.heading = QStringLiteral("因子/理由"),
           .width = 28,
           .cell = [](const Entry& e) { return TableCell::plain(toQString(e.insight->reason)); },
           .look = {13, CellWeight::Bold},
           .sort = SortFirst::Ascending},
          {.heading = QStringLiteral("样本"),
           .width = 12,
           .cell =
               [](const Entry& e) {
                 // The sample cell passes the count as a number as well as text.
                 return TableCell::integer(QString::number(e.insight->count), double(e.insight->count));
               },
           .sort = SortFirst::Descending},
          {.heading = QStringLiteral("胜率"),
           .width = 12,
           .cell = [](const Entry& e) { return TableCell::rate(winCell(*e.insight), e.insight->winRate); },
           .sort = SortFirst::Descending},
          {.heading = QStringLiteral("胜率95%区间"),
           .width = 18,
           .cell = [](const Entry& e) { return TableCell::plain(EvidenceText::winRange(*e.interval)); },
           .look = {12, CellWeight::Regular, Palette::secondaryGrey()}},
          {.heading = QStringLiteral("均值"),
           .width = 12,
           .cell =
               [](const Entry& e) {
                 return TableCell::percent(ReturnText::text(e.insight->avgReturn, true), e.insight->avgReturn,
                                           ReturnText::color(e.insight->avgReturn, true));
               },
           .look = {13, CellWeight::Bold},
           .sort = SortFirst::Descending},
          {.heading = QStringLiteral("建议"),
           .width = 16,
           .cell =
               [](const Entry& e) {
                 // The colour comes from suggestionCellColor, so an unsupported suggestion keeps
                 // its text but is drawn grey.
                 return TableCell::plain(toQString(e.insight->suggestion), suggestionCellColor(e));
               },
           .look = {12, CellWeight::Heavy, {}, true},
           .sort = SortFirst::Ascending},
          {.heading = QStringLiteral("显著性"),
           .width = 14,
           .cell =
               [](const Entry& e) {
                 return TableCell::plain(EvidenceText::significance(*e.interval),
                                         significanceColor(*e.interval));
               },
           .look = {13, CellWeight::Bold},
           .sort = SortFirst::Ascending},
      });
  return declaration;
}

QColor FactorInsightRow::suggestionColor(effectiveness::FactorInsight::Verdict verdict) {
  // raiseWeight gives red and lowerWeight gives green. fewSamples, keepWatching and any value
  // outside the listed cases fall out of the switch to amber.
  switch (verdict) {
    case effectiveness::FactorInsight::Verdict::raiseWeight:
      return Palette::red();
    case effectiveness::FactorInsight::Verdict::lowerWeight:
      return Palette::green();
    case effectiveness::FactorInsight::Verdict::fewSamples:
    case effectiveness::FactorInsight::Verdict::keepWatching:
      break;
  }
  return Palette::amber();
}

bool FactorInsightRow::unsupported(const Entry& entry) {
  using Verdict = effectiveness::FactorInsight::Verdict;
  const Verdict verdict = entry.insight->verdict;
  // Only raiseWeight and lowerWeight can be unsupported. Other verdicts never count, whatever
  // their interval.
  return (verdict == Verdict::raiseWeight || verdict == Verdict::lowerWeight) &&
         !entry.interval->significant();
}

QColor FactorInsightRow::suggestionCellColor(const Entry& entry) {
  return unsupported(entry) ? Palette::mutedGrey() : suggestionColor(entry.insight->verdict);
}

QString FactorInsightRow::suggestionToolTip(const Entry& entry, std::size_t comparisons) {
  // A supported suggestion gives an empty string, so the panel falls back to the interval tooltip.
  if (!unsupported(entry)) {
    return {};
  }
  // Shown as "-" when the interval has no p-value.
  const QString p = entry.interval->pValue ? QString::number(*entry.interval->pValue, 'g', 3)
                                           : QStringLiteral("-");
  // With p = 0.2134 and 12 comparisons this gives "样本不足以支持该建议（p = 0.213，m = 12）".
  return QStringLiteral("样本不足以支持该建议（p = ") + p + QStringLiteral("，m = ") +
         QString::number(comparisons) + QStringLiteral("）");
}

QString FactorInsightRow::winCell(const effectiveness::FactorInsight& insight) {
  // The win rate goes through store::formatNumber with two decimals, and "%" is appended after it.
  return toQString(store::formatNumber(insight.winRate, 2)) + QStringLiteral("%");
}

QColor FactorInsightRow::significanceColor(const effectiveness::ReturnInterval& interval) {
  // Only the interval's verdict decides: positive gives red, negative gives green, any other
  // verdict gives muted grey.
  if (interval.verdict == effectiveness::ReturnInterval::Verdict::positive) {
    return Palette::red();
  }
  if (interval.verdict == effectiveness::ReturnInterval::Verdict::negative) {
    return Palette::green();
  }
  return Palette::mutedGrey();
}

}  // namespace zorvane::screens
