/*
 * Stacks four dashboard panels vertically, each at its own kHeight with kSpacing between them, and
 * passes every new snapshot on to all four of them.
 */
#include "screens/dashboard/dashboard_page.h"

#include "screens/dashboard/metric_strip.h"
#include "screens/pipeline/pipeline_progress_panel.h"
#include "screens/pool/shadow_only_panel.h"
#include "screens/winrate/effectiveness_panel.h"

#include <QVBoxLayout>

namespace zorvane::screens {

DashboardPage::DashboardPage(const screens::PageActions& actions, QWidget* parent) : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(kSpacing);
  metrics_ = new MetricStrip;
  metrics_->setFixedHeight(MetricStrip::kHeight);
  shadow_ = new ShadowOnlyPanel(actions);
  shadow_->setFixedHeight(ShadowOnlyPanel::kHeight);
  effectiveness_ = new EffectivenessPanel;
  effectiveness_->setFixedHeight(EffectivenessPanel::kHeight);
  pipeline_ = new PipelineProgressPanel;
  pipeline_->setFixedHeight(PipelineProgressPanel::kHeight);
  column->addWidget(metrics_);
  column->addWidget(shadow_);
  column->addWidget(effectiveness_);
  column->addWidget(pipeline_);
}

// The shared pointer is copied into the first three panels and moved into the last one, so that
// call must stay the final use of snapshot.
void DashboardPage::setSnapshot(std::shared_ptr<const snapshot::DashboardSnapshot> snapshot) {
  metrics_->setSnapshot(snapshot);
  shadow_->setSnapshot(snapshot);
  effectiveness_->setSnapshot(snapshot);
  pipeline_->setSnapshot(std::move(snapshot));
}

}  // namespace zorvane::screens
