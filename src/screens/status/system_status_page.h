#pragma once

// The system status page: how the last pipeline run went (four metric tiles), the diagnosed
// system issues, the freshness of every input file with the strategy version, and the step log
// of the last refresh. Read-only; rebuilt from every new snapshot.
//
// The input files are checked on the file system off the UI thread; `hasPendingWork()` tells
// whether that check is still running.

#include "screens/page/page_actions.h"
#include "screens/status/data_source_health_tile.h"
#include "screens/status/system_status_metric.h"
#include "snapshot/dashboard_snapshot.h"
#include "store/clock.h"

#include <QFutureWatcher>
#include <QWidget>

#include <array>
#include <memory>
#include <vector>

namespace zorvane::screens {

class DataSourceHealthPanel;
class PipelineFullPanel;
class SystemIssuePanel;

class SystemStatusPage : public QWidget {
  Q_OBJECT

 public:
  explicit SystemStatusPage(const screens::PageActions& actions, QWidget* parent = nullptr);

  void setSnapshot(std::shared_ptr<const snapshot::DashboardSnapshot> snapshot);
  // The clock that decides whether a file counts as stale (the system clock by default).
  void setClock(store::Clock clock) { clock_ = std::move(clock); }

  // The four metric tiles: 刷新状态, 失败步骤, 影子候选, 最近成功.
  static std::array<SystemStatusMetric::Look, 4> metricLooks(
      const snapshot::DashboardSnapshot& snapshot);
  // The input-file rows as shown, checked on the file system now.
  static std::vector<DataSourceHealthTile::Row> healthRows(const snapshot::DashboardSnapshot& snapshot,
                                                           const store::Clock& clock);

  bool hasPendingWork() const { return pending_ > 0; }

  SystemStatusMetric* metric(int index) const { return metrics_[std::size_t(index)]; }
  SystemIssuePanel* issuePanel() const { return issues_; }
  DataSourceHealthPanel* healthPanel() const { return health_; }
  PipelineFullPanel* pipelinePanel() const { return pipeline_; }

  static constexpr int kMetricHeight = 116;
  static constexpr int kSpacing = 14;

 private:
  store::Clock clock_ = store::systemClock();
  std::array<SystemStatusMetric*, 4> metrics_{};
  SystemIssuePanel* issues_;
  DataSourceHealthPanel* health_;
  PipelineFullPanel* pipeline_;
  unsigned long long generation_ = 0;
  int pending_ = 0;
};

}  // namespace zorvane::screens
