/*
 * Stacks the five history panels in one margin-free vertical column and forwards each snapshot to
 * all of them. The page height is fixed to the sum of the panels' own heights plus the gaps
 * between them.
 */
#include "screens/report/history_page.h"

#include "screens/report/effectiveness_panel.h"
#include "screens/report/factor_tuning_panel.h"
#include "screens/report/history_layer_panel.h"
#include "screens/report/history_period_panel.h"
#include "screens/report/review_records_panel.h"

#include <QVBoxLayout>

namespace zorvane::report {

HistoryPage::HistoryPage(const shell::PageActions&, QWidget* parent) : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(kSpacing);
  effectiveness_ = new EffectivenessPanel;
  periods_ = new HistoryPeriodPanel;
  layers_ = new HistoryLayerPanel;
  records_ = new ReviewRecordsPanel;
  factors_ = new FactorTuningPanel;
  for (QWidget* panel : std::initializer_list<QWidget*>{effectiveness_, periods_, layers_, records_, factors_}) {
    column->addWidget(panel);
  }
  // Five panels have four gaps of kSpacing between them; adding a sixth panel needs its kHeight
  // and a fifth spacing here.
  setFixedHeight(EffectivenessPanel::kHeight + HistoryPeriodPanel::kHeight +
                 HistoryLayerPanel::kHeight + ReviewRecordsPanel::kHeight +
                 FactorTuningPanel::kHeight + 4 * kSpacing);
}

void HistoryPage::setSnapshot(std::shared_ptr<const store::DashboardSnapshot> snapshot) {
  if (!snapshot) {
    return;
  }
  effectiveness_->setSnapshot(snapshot);
  periods_->setSnapshot(snapshot);
  layers_->setSnapshot(snapshot);
  records_->setSnapshot(snapshot);
  // The last panel takes the pointer by move; the earlier ones receive copies.
  factors_->setSnapshot(std::move(snapshot));
}

}  // namespace zorvane::report
