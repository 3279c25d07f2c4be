/*
 * Declares the ten columns of a ranking-skill row and the text helpers behind them. An Entry
 * points at one horizon's rank IC, payoff and net records, which entries takes from parallel
 * vectors of a skill record. paint hands the Entry to the declaration. toolTip sorts the pointer's
 * column into one of three groups and writes that group's explanation. The text helpers pass each
 * number through _finite first, so a missing or non-finite value prints as "-".
 */
#include "screens/history/ranking_skill_row.h"

#include "screens/history/evidence_text.h"
#include "screens/history/factor_insight_row.h"
#include "screens/history/history_period_row.h"
#include "screens/kit/cell_painter.h"
#include "screens/kit/palette.h"
#include "screens/page/qt_text.h"
#include "store/text_formats.h"

#include <cmath>

namespace zorvane::screens {

namespace {

using SkillEntry = RankingSkillRow::Entry;
using table::CellWeight;
using table::TableCell;

QString _fixed(double value, int digits) { return toQString(store::formatFixed(value, digits)); }

// Treats NaN and infinity like a missing value, so the text helpers and the numeric cell values
// built from it never carry them.
std::optional<double> _finite(const std::optional<double>& value) {
  return value && std::isfinite(*value) ? value : std::nullopt;
}

QColor _coefficientColor(const effectiveness::RankIc& rankIc) {
  // The base colour is the sign colour of the mean IC, or ink when there is none; figureColor then
  // applies the interval to it.
  const QColor sign = rankIc.meanIc ? Palette::signColor(*rankIc.meanIc) : Palette::ink();
  return EvidenceText::figureColor(sign, rankIc.interval);
}

// The columns the tooltip explains: the coefficient's, the payoff's and the net figures'.
enum class ColumnGroup { none, coefficient, payoff, net };

// Each group is a span of declared columns: 1 to 4 the IC columns, 5 and 6 the payoff ratios, 7 to
// 9 the net figures. The column order in table() therefore fixes these indexes.
ColumnGroup _groupAt(const QRect& rect, const QPoint& pos) {
  const auto cells = RankingSkillRow::tableColumns().cells(rect);
  // A span runs from its first cell's left edge to its last cell's right edge, so gaps inside a
  // span belong to it. For example, a pointer over column 6, 盈利因子, gives payoff, and one over
  // column 0 gives none.
  const auto within = [&](std::size_t first, std::size_t last) {
    return pos.x() >= cells[first].left() && pos.x() <= cells[last].right();
  };
  if (within(1, 4)) {
    return ColumnGroup::coefficient;
  }
  if (within(5, 6)) {
    return ColumnGroup::payoff;
  }
  if (within(7, 9)) {
    return ColumnGroup::net;
  }
  return ColumnGroup::none;
}

QString _signedPercent(const std::optional<double>& value) {
  const auto shown = _finite(value);
  return shown ? toQString(store::formatSignedPercent(*shown)) : QStringLiteral("-");
}

}  // namespace

std::vector<SkillEntry> RankingSkillRow::entries(const effectiveness::RankingSkill& skill) {
  std::vector<SkillEntry> result;
  // payoff[i] and netPeriods[i] are taken at rankIc's indexes, so both vectors must be at least as
  // long as rankIc; the entries point into skill and are valid only while it lives.
  for (std::size_t i = 0; i < skill.rankIc.size(); ++i) {
    result.push_back({&skill.rankIc[i], &skill.payoff[i], &skill.netPeriods[i]});
  }
  return result;
}

QString RankingSkillRow::coefficientText(const std::optional<double>& value) {
  const auto shown = _finite(value);
  if (!shown) {
    return QStringLiteral("-");
  }
  // Only a positive value gets a "+" before its three-decimal text; zero and negative values get
  // none added.
  return (*shown > 0 ? QStringLiteral("+") : QString()) + _fixed(*shown, 3);
}

QString RankingSkillRow::coefficientRange(const effectiveness::RankIc& rankIc) {
  const auto low = _finite(rankIc.interval.meanLow);
  const auto high = _finite(rankIc.interval.meanHigh);
  // Both ends must be finite; with either missing, the whole range reads "-" rather than half a
  // range.
  if (!low || !high) {
    return QStringLiteral("-");
  }
  return toQString(
      store::rangeText(coefficientText(low).toStdString(), coefficientText(high).toStdString()));
}

QString RankingSkillRow::ratioText(const std::optional<double>& value) {
  const auto shown = _finite(value);
  return shown ? _fixed(*shown, 2) : QStringLiteral("-");
}

QString RankingSkillRow::shareText(const std::optional<double>& value, int digits) {
  const auto shown = _finite(value);
  return shown ? _fixed(*shown, digits) + QStringLiteral("%") : QStringLiteral("-");
}

const table::TableDeclaration<SkillEntry>& RankingSkillRow::table() {
  // Built once on the first call; the column order here must stay in step with _groupAt's indexes.
  static const table::TableDeclaration<SkillEntry> declaration(
      QStringLiteral("排序与成本"),
      {
          {.heading = QStringLiteral("周期"),
           .width = 0.7,
           .cell = [](const SkillEntry& e) { return TableCell::plain(toQString(e.rankIc->title)); },
           .look = {14, CellWeight::Heavy}},
          {.heading = QStringLiteral("排序IC"),
           .width = 0.9,
           .cell =
               [](const SkillEntry& e) {
                 return TableCell::figure(coefficientText(e.rankIc->meanIc), _finite(e.rankIc->meanIc),
                                          3, _coefficientColor(*e.rankIc));
               },
           .look = {13, CellWeight::Bold}},
          {.heading = QStringLiteral("IC 95%区间"),
           .width = 1.45,
           .cell = [](const SkillEntry& e) { return TableCell::plain(coefficientRange(*e.rankIc)); },
           .look = {12, CellWeight::Regular, Palette::secondaryGrey()}},
          {.heading = QStringLiteral("IC显著性"),
           .width = 0.95,
           .cell =
               [](const SkillEntry& e) {
                 return TableCell::plain(EvidenceText::significance(e.rankIc->interval),
                                         FactorInsightRow::significanceColor(e.rankIc->interval));
               },
           .look = {13, CellWeight::Bold}},
          {.heading = QStringLiteral("IC为正占比"),
           .width = 0.95,
           .cell =
               [](const SkillEntry& e) {
                 return TableCell::rate(shareText(e.rankIc->positiveShare),
                                        _finite(e.rankIc->positiveShare));
               }},
          {.heading = QStringLiteral("盈亏比"),
           .width = 0.8,
           .cell =
               [](const SkillEntry& e) {
                 return TableCell::figure(ratioText(e.payoff->payoffRatio), _finite(e.payoff->payoffRatio), 2);
               }},
          {.heading = QStringLiteral("盈利因子"),
           .width = 0.85,
           .cell =
               [](const SkillEntry& e) {
                 return TableCell::figure(ratioText(e.payoff->profitFactor),
                                          _finite(e.payoff->profitFactor), 2);
               }},
          {.heading = QStringLiteral("净胜率"),
           .width = 0.9,
           .cell =
               [](const SkillEntry& e) {
                 // The net columns read the after-cost statistics and are coloured by netInterval,
                 // not by the IC interval.
                 const auto& net = e.net->net;
                 return TableCell::rate(toQString(net.winText()), net.winRate,
                                        EvidenceText::figureColor(Palette::ink(), e.net->netInterval));
               }},
          {.heading = QStringLiteral("净均值"),
           .width = 0.9,
           .cell =
               [](const SkillEntry& e) {
                 const auto& net = e.net->net;
                 // averageCell shows "-" when the net count is zero.
                 return TableCell::percent(
                     HistoryPeriodRow::averageCell(net), net.avgReturn,
                     EvidenceText::figureColor(Palette::signColor(net.avgReturn), e.net->netInterval));
               },
           .look = {13, CellWeight::Bold}},
          {.heading = QStringLiteral("净显著性"),
           .width = 0.95,
           .cell =
               [](const SkillEntry& e) {
                 return TableCell::plain(EvidenceText::significance(e.net->netInterval),
                                         FactorInsightRow::significanceColor(e.net->netInterval));
               },
           .look = {13, CellWeight::Bold}},
      });
  return declaration;
}

void RankingSkillRow::paint(QPainter& painter, const QRect& rect, const Entry& entry) {
  table().paint(painter, rect, entry);
}

QString RankingSkillRow::toolTip(const QRect& rect, const QPoint& pos, const Entry& entry) {
  const QString title = toQString(entry.rankIc->title);
  switch (_groupAt(rect, pos)) {
    case ColumnGroup::coefficient: {
      const auto& ic = *entry.rankIc;
      QString text = title + QStringLiteral(" 排序IC ") + coefficientText(ic.meanIc) +
                     QStringLiteral("\n95%区间 ") + coefficientRange(ic) + QStringLiteral("\n显著性 ") +
                     EvidenceText::significance(ic.interval);
      // The p-value is appended only when present, with three significant digits; e.g. 0.01234
      // becomes "0.0123".
      if (ic.interval.pValue) {
        text += QStringLiteral("（p = ") + QString::number(*ic.interval.pValue, 'g', 3) +
                QStringLiteral("）");
      }
      // The IC information ratio and positive share print "-" when missing, while the trading-day
      // count is always written.
      text += QStringLiteral("\nIC信息比 ") + ratioText(ic.icIr) + QStringLiteral("\nIC为正占比 ") +
              shareText(ic.positiveShare) + QStringLiteral("\n交易日 ") + QString::number(ic.dates);
      return text;
    }
    case ColumnGroup::payoff: {
      const auto& p = *entry.payoff;
      // Win and loss counts are written as they are; their averages and the best and worst returns
      // go through _signedPercent and print "-" when missing or non-finite.
      return title + QStringLiteral(" 盈利 ") + QString::number(p.wins) + QStringLiteral(" 条，平均 ") +
             _signedPercent(p.avgWin) + QStringLiteral("\n亏损 ") + QString::number(p.losses) +
             QStringLiteral(" 条，平均 ") + _signedPercent(p.avgLoss) + QStringLiteral("\n最好 ") +
             _signedPercent(p.best) + QStringLiteral(" · 最差 ") + _signedPercent(p.worst);
    }
    case ColumnGroup::net:
      // The net group reuses the shared interval tooltip, titled with the horizon and " 扣成本后".
      return EvidenceText::toolTip(title + QStringLiteral(" 扣成本后"), entry.net->netInterval);
    // The period column, and any x outside the three spans, gives an empty tooltip.
    case ColumnGroup::none:
      break;
  }
  return {};
}

}  // namespace zorvane::screens
