#include "screens/history/evidence_text.h"

#include "screens/page/qt_text.h"
#include "store/text_formats.h"

namespace zorvane::screens {

namespace {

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
  if (interval.pValue) {
    text += QStringLiteral("（p = ") + QString::number(*interval.pValue, 'g', 3) + QStringLiteral("）");
  }
  text += QStringLiteral("\n样本 ") + QString::number(interval.count);
  return text;
}

QColor EvidenceText::figureColor(const QColor& color, const effectiveness::ReturnInterval& interval) {
  if (interval.significant()) {
    return color;
  }
  QColor faded = color;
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

QString EvidenceText::curveNote() {
  return QStringLiteral(
      "计算口径：每天Top10推荐的 T+10 平均收益按日复利累计（每天等权）；最大回撤为累计净值从前高回落的最大幅度，"
      "阴影为最大回撤区间。");
}

}  // namespace zorvane::screens
