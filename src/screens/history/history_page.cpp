/*
 * Stacks the eight history panels in a fixed order, hands each new snapshot to them, and pins the
 * page's height to the sum of the panels' declared heights plus the spacing between them.
 */
#include "screens/history/history_page.h"

#include "screens/history/edge_decay_line.h"
#include "screens/history/entry_group_panel.h"
#include "screens/history/factor_tuning_panel.h"
#include "screens/history/history_layer_panel.h"
#include "screens/history/history_period_panel.h"
#include "screens/history/ranking_skill_panel.h"
#include "screens/history/review_records_panel.h"
#include "screens/winrate/effectiveness_panel.h"

#include <QVBoxLayout>

namespace zorvane::screens {

HistoryPage::HistoryPage(const screens::PageActions&, QWidget* parent) : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(kSpacing);
  decay_ = new EdgeDecayLine;
  effectiveness_ = new EffectivenessPanel;
  periods_ = new HistoryPeriodPanel;
  layers_ = new HistoryLayerPanel;
  entryGroups_ = new EntryGroupPanel;
  skill_ = new RankingSkillPanel;
  records_ = new ReviewRecordsPanel;
  factors_ = new FactorTuningPanel;
  // The addWidget order is the on-screen order, with the decay line at the top.
  for (QWidget* panel : std::initializer_list<QWidget*>{decay_, effectiveness_, periods_, layers_,
                                                        entryGroups_, skill_, records_, factors_}) {
    column->addWidget(panel);
  }
  fitHeight();
}

void HistoryPage::fitHeight() {
  // The decay line and its gap count only while it is visible to the page; the other seven panels
  // always count, with 6 gaps of 14, so 84 pixels of spacing.
  const int decay = decay_->isVisibleTo(this) ? EdgeDecayLine::kHeight + kSpacing : 0;
  setFixedHeight(decay + EffectivenessPanel::kHeight + HistoryPeriodPanel::kHeight +
                 HistoryLayerPanel::kHeight + EntryGroupPanel::kHeight +
                 RankingSkillPanel::kHeight + ReviewRecordsPanel::kHeight +
                 FactorTuningPanel::kHeight + 6 * kSpacing);
}

void HistoryPage::setSnapshot(std::shared_ptr<const snapshot::DashboardSnapshot> snapshot) {
  // A null snapshot leaves every panel on its previous data.
  if (!snapshot) {
    return;
  }
  effectiveness_->setSnapshot(snapshot);
  periods_->setSnapshot(snapshot);
  layers_->setSnapshot(snapshot);
  entryGroups_->setSnapshot(snapshot);
  skill_->setSnapshot(snapshot);
  // setDecay runs before fitHeight, which reads the decay line's visibility, so the height follows
  // the new decay state.
  decay_->setDecay(snapshot->effectiveness.evidence.decay);
  fitHeight();
  records_->setSnapshot(snapshot);
  // Only the last use moves the pointer; each earlier call receives its own copy.
  factors_->setSnapshot(std::move(snapshot));
}

}  // namespace zorvane::screens
