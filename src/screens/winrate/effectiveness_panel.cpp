/*
 * Builds the win-rate validation panel once and refills it for each snapshot. The constructor lays
 * out a titled DashboardPanel with the curve section on the left, an empty row for the holding
 * periods on the right and a fixed risk footer. setSnapshot rewrites the caption and hands the
 * snapshot to the curve section. It then rebuilds the period row from scratch with four
 * PeriodWinPanels, each with an evidence tooltip on its win-rate figure.
 */
#include "screens/winrate/effectiveness_panel.h"

#include "screens/history/evidence_text.h"
#include "screens/kit/dashboard_panel.h"
#include "screens/kit/elided_label.h"
#include "screens/kit/palette.h"
#include "screens/kit/panel_title_bar.h"
#include "screens/kit/plain_tool_tip.h"
#include "screens/kit/vertical_panel_divider.h"
#include "screens/page/qt_text.h"
#include "screens/winrate/curve_section.h"
#include "screens/winrate/mini_stat.h"
#include "screens/winrate/period_win_panel.h"
#include "snapshot/dashboard_snapshot.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zorvane::screens {

EffectivenessPanel::EffectivenessPanel(QWidget* parent) : QWidget(parent) {
  setFixedHeight(kHeight);
  DashboardPanel* panel = DashboardPanel::fill(this);
  QVBoxLayout* column = panel->contentLayout();
  caption_ = panel->addTitleBar(QStringLiteral("影子Top10胜率验证"));
  panel->titleBar()->setMethodNote(EvidenceText::periodsNote() + QStringLiteral("\n") +
                                   EvidenceText::curveNote());

  auto* body = new QHBoxLayout;
  body->setContentsMargins(0, 0, 0, 0);
  body->setSpacing(0);
  curve_ = new CurveSection;
  // Stretches 11 and 12 split the spare width about in half, with the periods side slightly wider.
  body->addWidget(curve_, 11);
  body->addWidget(new VerticalPanelDivider);
  periodsRow_ = new QHBoxLayout;
  periodsRow_->setSpacing(0);
  body->addLayout(periodsRow_, 12);
  column->addLayout(body, 1);

  panel->addFooter(
      new ElidedLabel(QStringLiteral("风险提示：历史表现不代表未来收益，市场有风险，投资需谨慎"),
                      Palette::font(11), Palette::mutedGrey()),
      28);
}

void EffectivenessPanel::setSnapshot(std::shared_ptr<const snapshot::DashboardSnapshot> snapshot) {
  // A null snapshot leaves the previous caption, curve and periods on screen.
  if (!snapshot) {
    return;
  }
  const auto& stats = snapshot->effectiveness;
  caption_->setText(screens::toQString(stats.sampleText()) + QStringLiteral("    ") +
                    screens::toQString(stats.bestExitText()));
  curve_->setSnapshot(snapshot);

  // Empties the row of the previous snapshot's dividers and panels: each widget is scheduled with
  // deleteLater, and each layout item is deleted at once.
  while (QLayoutItem* item = periodsRow_->takeAt(0)) {
    if (item->widget() != nullptr) {
      item->widget()->deleteLater();
    }
    delete item;
  }
  // The order t1, t3, t5, t10 must match the indices of stats.evidence.periods and
  // skill->netPeriods, which are read with the same i.
  const std::array<const effectiveness::PeriodStats*, 4> periods{&stats.t1, &stats.t3, &stats.t5,
                                                                 &stats.t10};
  for (std::size_t i = 0; i < periods.size(); ++i) {
    // Dividers go only between panels, so four periods get three dividers.
    if (i > 0) {
      periodsRow_->addWidget(new VerticalPanelDivider);
    }
    const auto& period = *periods[i];
    periods_[i] = new PeriodWinPanel(
        screens::toQString(period.title), screens::toQString(period.winText()),
        screens::toQString(period.avgText()), screens::toQString(period.countText()));
    QString tip = EvidenceText::toolTip(screens::toQString(period.title), stats.evidence.periods[i]);
    // The net line is added only when the snapshot has a skill figure.
    if (const auto& skill = snapshot->skill()) {
      tip += QStringLiteral("\n") + EvidenceText::netLine(skill->costPct, skill->netPeriods[i].net);
    }
    periods_[i]->winStat()->setToolTip(plainToolTip(tip));
    periodsRow_->addWidget(periods_[i], 1);
  }
}

}  // namespace zorvane::screens
