#pragma once

// The first page: the metric strip, the shadow table, the win-rate panel and the pipeline
// progress, one below the other at their fixed heights.

#include "screens/page/page_actions.h"
#include "snapshot/dashboard_snapshot.h"

#include <QWidget>

#include <memory>

namespace zorvane::screens {

class EffectivenessPanel;
class MetricStrip;
class PipelineProgressPanel;
class ShadowOnlyPanel;

class DashboardPage : public QWidget {
  Q_OBJECT

 public:
  explicit DashboardPage(const screens::PageActions& actions, QWidget* parent = nullptr);

  void setSnapshot(std::shared_ptr<const snapshot::DashboardSnapshot> snapshot);

  static constexpr int kSpacing = 14;

 private:
  MetricStrip* metrics_;
  ShadowOnlyPanel* shadow_;
  EffectivenessPanel* effectiveness_;
  PipelineProgressPanel* pipeline_;
};

}  // namespace zorvane::screens
