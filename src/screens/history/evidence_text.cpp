/*
 * Formats the texts that qualify effectiveness figures across the history panels. toolTip joins a
 * figure's win-rate interval, mean interval, significance, optional p-value and sample count into
 * one multi-line string. figureColor fades a colour for figures that are not significant. The note
 * functions each return a fixed method description, most of them ending in a shared sentence about
 * the intervals.
 */
#include "screens/history/evidence_text.h"

#include "screens/page/qt_text.h"
#include "store/text_formats.h"

namespace zorvane::screens {

namespace {

// Appended to every note except curveNote.
const QString _intervalWords = QStringLiteral(
    "95%区间为近似区间，已考虑同一交易日的推荐一起涨跌、相邻交易日的持有期重叠和同一股票反复出现。");

}  // namespace

QString EvidenceText::winRange(const effectiveness::ReturnInterval& interval) {
  return toQString(interval.winIntervalText());
}

QString EvidenceText::significance(const effectiveness::ReturnInterval& interval) {
  return toQString(interval.significance);
}

QString EvidenceText::toolTip(const QString& figure, const effectiveness::ReturnInterval& interval) {
  QString text = figure + QStringLiteral(" 胜率95%区间 ") + winRange(interval) +
                 QStringLiteral("\n均值95%区间 ") +
                 toQString(interval.meanIntervalText()) +
                 QStringLiteral("\n显著性 ") + significance(interval);
  // The p-value line is added only when a value exists. The 'g', 3 format keeps three significant
  // digits: 0.21345 becomes "0.213".
  if (interval.pValue) {
    text += QStringLiteral("（p = ") + QString::number(*interval.pValue, 'g', 3) + QStringLiteral("）");
  }
  // The sample count always comes last, even when the count is 0.
  text += QStringLiteral("\n样本 ") + QString::number(interval.count);
  return text;
}

QString EvidenceText::netLine(double costPct, const effectiveness::PeriodStats& net) {
  // The cost is formatted by store::formatFixed, and the net figures use the stats' own text
  // helpers.
  return QStringLiteral("扣除往返成本 ") + toQString(store::formatFixed(costPct)) + QStringLiteral("% 后 净胜率 ") + toQString(net.winText()) +
         QStringLiteral(" · 净均值 ") + toQString(net.avgText());
}

QColor EvidenceText::figureColor(const QColor& color, const effectiveness::ReturnInterval& interval) {
  if (interval.significant()) {
    return color;
  }
  QColor faded = color;
  // The faded colour's alpha is set to 0.45 whatever the alpha of `color` was.
  faded.setAlphaF(0.45f);
  return faded;
}

QString EvidenceText::periodsNote() {
  return QStringLiteral("计算口径：每条Top10推荐算一个样本（不是按天），胜率为收益大于0的占比。") +
         _intervalWords;
}

QString EvidenceText::layersNote() {
  return QStringLiteral("计算口径：按当日排名分层，每条推荐算一个样本；显著性为均值是否明显偏离0。淡色数字表示尚不显著。") +
         _intervalWords;
}

QString EvidenceText::entryGroupsNote() {
  return QStringLiteral(
             "计算口径：Top10推荐按最早可买时点分组（当日、次日、3日内，都未触及买点为未触发买点），"
             "每条推荐算一个样本。") +
         _intervalWords;
}

QString EvidenceText::factorsNote() {
  return QStringLiteral(
             "计算口径：近500条推荐按推荐理由统计 T+10 收益，每条推荐算一个样本。同时比较多个理由，"
             "显著性的门槛按理由个数收紧，排在前面不等于显著。") +
         _intervalWords;
}

QString EvidenceText::skillNote() {
  return QStringLiteral(
             "计算口径：排序IC为每个交易日Top10中（至少5条已有收益）排名与收益排名的相关系数，排名靠前的收益越高为正，"
             "再按交易日平均；四个周期一起比较，显著性的门槛相应收紧。盈亏比为平均盈利除以平均亏损，"
             "盈利因子为盈利合计除以亏损合计。净胜率和净均值为每条收益扣除往返交易成本（设置页可改）后的结果。"
             "新进比例为当日Top10中前一交易日不在榜的股票占比，近20日取最近20对相邻交易日的平均。") +
         _intervalWords;
}

// The only note without _intervalWords.
QString EvidenceText::curveNote() {
  return QStringLiteral(
      "计算口径：每天Top10推荐的 T+10 平均收益按日复利累计（每天等权）；最大回撤为累计净值从前高回落的最大幅度，"
      "阴影为最大回撤区间。");
}

}  // namespace zorvane::screens
