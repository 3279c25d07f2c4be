/*
 * Lays out four MetricCard widgets side by side with equal stretch and sets their values from each
 * snapshot using the analytics counts. The cards are built once with fixed titles, captions, icons
 * and tones; after that only their values change. The order of cards_ must match the left-to-right
 * order documented for cards().
 */
#include "screens/dashboard/metric_strip.h"

#include "analytics/shadow_signals.h"
#include "screens/dashboard/metric_card.h"
#include "screens/kit/palette.h"
#include "snapshot/dashboard_snapshot.h"

#include <QHBoxLayout>

namespace zorvane::screens {

MetricStrip::MetricStrip(QWidget* parent) : QWidget(parent) {
  setFixedHeight(kHeight);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(12);
  cards_ = {
      new MetricCard(QStringLiteral("影子买点内"), QStringLiteral("0"),
                     QStringLiteral("只按影子买点区间统计"), QStringLiteral("shopping_cart"),
                     Palette::red()),
      new MetricCard(QStringLiteral("影子观察"), QStringLiteral("0"),
                     QStringLiteral("等回踩/低于买点"), QStringLiteral("visibility"),
                     Palette::blue()),
      new MetricCard(QStringLiteral("影子 Top10"), QStringLiteral("0"),
                     QStringLiteral("当前主看板样本"), QStringLiteral("e7ef"), Palette::amber()),
      new MetricCard(QStringLiteral("影子风险"), QStringLiteral("0"),
                     QStringLiteral("已追高/已失效/异常标记"), QStringLiteral("warning"),
                     Palette::darkRed()),
  };
  for (MetricCard* card : cards_) {
    row->addWidget(card, 1);
  }
}

void MetricStrip::setSnapshot(std::shared_ptr<const snapshot::DashboardSnapshot> snapshot) {
  // A null snapshot leaves the cards showing their previous values.
  if (!snapshot) {
    return;
  }
  const snapshot::DashboardSnapshot& s = *snapshot;
  cards_[0]->setValue(QString::number(analytics::shadowInEntryCount(s)));
  cards_[1]->setValue(QString::number(analytics::shadowWaitCount(s)));
  // Shows the size of the row list that shadowTopRows returns, not a separate count.
  cards_[2]->setValue(QString::number(analytics::shadowTopRows(s).size()));
  cards_[3]->setValue(QString::number(analytics::shadowRiskCount(s)));
}

}  // namespace zorvane::screens
