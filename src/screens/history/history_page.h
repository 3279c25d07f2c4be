#pragma once

// The history page: the win-rate panel, the holding periods with their verdicts, the rank
// layers, the Top10 by entry outcome, the ranking skill with the edge after costs, the recent
// recommendation records and the factor insights, under a line that appears when the recent
// weeks differ clearly from before. No controls.

#include "screens/page/page_actions.h"
#include "snapshot/dashboard_snapshot.h"

#include <QWidget>

#include <memory>

namespace zorvane::screens {

class EdgeDecayLine;
class EffectivenessPanel;
class EntryGroupPanel;
class FactorTuningPanel;
class HistoryLayerPanel;
class HistoryPeriodPanel;
class RankingSkillPanel;
class ReviewRecordsPanel;

class HistoryPage : public QWidget {
 public:
  explicit HistoryPage(const screens::PageActions& actions, QWidget* parent = nullptr);

  void setSnapshot(std::shared_ptr<const snapshot::DashboardSnapshot> snapshot);

  HistoryPeriodPanel* periodPanel() const { return periods_; }
  HistoryLayerPanel* layerPanel() const { return layers_; }
  EntryGroupPanel* entryGroupPanel() const { return entryGroups_; }
  RankingSkillPanel* skillPanel() const { return skill_; }
  EdgeDecayLine* decayLine() const { return decay_; }
  ReviewRecordsPanel* recordsPanel() const { return records_; }
  FactorTuningPanel* factorPanel() const { return factors_; }

  static constexpr int kSpacing = 14;

 private:
  void fitHeight();


  EffectivenessPanel* effectiveness_;
  HistoryPeriodPanel* periods_;
  HistoryLayerPanel* layers_;
  EntryGroupPanel* entryGroups_;
  RankingSkillPanel* skill_;
  EdgeDecayLine* decay_;
  ReviewRecordsPanel* records_;
  FactorTuningPanel* factors_;
};

}  // namespace zorvane::screens
