/*
 * Assembles the status page as one column: a fixed-height row of four metric tiles, then the
 * issue, data-source health and pipeline panels. setSnapshot refreshes them from a snapshot. The
 * metric looks, issues, strategy version and pipeline status are set at once on the UI thread. The
 * data-source rows come from a QtConcurrent task whose result is applied only if no newer snapshot
 * has arrived since. generation_ numbers the requests, and pending_ counts the tasks not yet
 * finished, which is what hasPendingWork reads.
 */
#include "screens/status/system_status_page.h"

#include "analytics/system_health.h"
#include "screens/kit/palette.h"
#include "screens/page/qt_text.h"
#include "screens/pipeline/pipeline_full_panel.h"
#include "screens/status/data_source_health_panel.h"
#include "screens/status/system_issue_panel.h"
#include "snapshot/effectiveness_views.h"
#include "store/text_formats.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>
#include <QtConcurrentRun>

namespace zorvane::screens {

using screens::Palette;

SystemStatusPage::SystemStatusPage(const screens::PageActions&, QWidget* parent) : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(kSpacing);

  auto* metricRow = new QWidget;
  metricRow->setFixedHeight(kMetricHeight);
  auto* row = new QHBoxLayout(metricRow);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(kSpacing);
  // The tiles are created from the looks of an empty snapshot. The number of tiles therefore
  // follows the size of metricLooks' array (4), and every tile has a look before the first real
  // snapshot arrives.
  const auto looks = metricLooks(snapshot::DashboardSnapshot::empty());
  for (std::size_t i = 0; i < looks.size(); ++i) {
    metrics_[i] = new SystemStatusMetric(looks[i]);
    row->addWidget(metrics_[i], 1);
  }
  column->addWidget(metricRow);

  issues_ = new SystemIssuePanel;
  health_ = new DataSourceHealthPanel;
  pipeline_ = new PipelineFullPanel;
  column->addWidget(issues_);
  column->addWidget(health_);
  column->addWidget(pipeline_);
}

// Each look is label, value text, icon name and colour. The refresh-status tile is red when the
// pipeline is healthy and green otherwise. The failed-steps tile is red at zero failures and green
// above zero. The shadow-candidate count is amber, and the last success time is blue.
std::array<SystemStatusMetric::Look, 4> SystemStatusPage::metricLooks(
    const snapshot::DashboardSnapshot& snapshot) {
  const store::PipelineStatus& pipeline = snapshot.pipeline;
  return {{
      {QStringLiteral("刷新状态"), toQString(pipeline.summary()),
       QStringLiteral("sync"), pipeline.isHealthy() ? Palette::red() : Palette::green()},
      {QStringLiteral("失败步骤"), QString::number(pipeline.failedCount),
       QStringLiteral("error_outline"),
       pipeline.failedCount == 0 ? Palette::red() : Palette::green()},
      // f8ee: the "dataset" glyph.
      {QStringLiteral("影子候选"), QString::number(snapshot.shadowRows.size()),
       QStringLiteral("f8ee"), Palette::amber()},
      {QStringLiteral("最近成功"),
       toQString(store::_shortDateTime(pipeline.lastSuccessAt)),
       QStringLiteral("check_circle"), Palette::blue()},
  }};
}

// Static and working only from its arguments, which lets setSnapshot call it on a worker thread
// with a captured snapshot and clock.
std::vector<DataSourceHealthTile::Row> SystemStatusPage::healthRows(
    const snapshot::DashboardSnapshot& snapshot, const store::Clock& clock) {
  std::vector<DataSourceHealthTile::Row> rows;
  for (const analytics::DataSourceHealthRow& row : analytics::dataSourceHealthRows(snapshot)) {
    rows.push_back(DataSourceHealthTile::Row::fromHealthRow(row, clock));
  }
  return rows;
}

void SystemStatusPage::setSnapshot(std::shared_ptr<const snapshot::DashboardSnapshot> snapshot) {
  // A null snapshot leaves the page as it was and starts no file check.
  if (!snapshot) {
    return;
  }
  const auto looks = metricLooks(*snapshot);
  for (std::size_t i = 0; i < looks.size(); ++i) {
    metrics_[i]->setLook(looks[i]);
  }
  issues_->setIssues(analytics::systemIssues(*snapshot));
  health_->setStrategyVersion(toQString(snapshot::strategyVersion(*snapshot)));
  pipeline_->setStatus(snapshot->pipeline);

  // The file checks touch the disk: run them off the UI thread and show the latest result only.
  const unsigned long long generation = ++generation_;
  // pending_ goes up here and comes down in the finished handler whatever the generation.
  // hasPendingWork therefore stays true until every started check has reported, not only the
  // latest one.
  ++pending_;
  auto* watcher = new QFutureWatcher<std::vector<DataSourceHealthTile::Row>>(this);
  // The handler checks this guard before it touches pending_, generation_ or the health panel.
  QPointer<SystemStatusPage> self(this);
  // Example: snapshots A and then B get generations 1 and 2. If A's check finishes after B's, 1 no
  // longer equals generation_ (2), so A's rows are dropped and the panel keeps B's.
  connect(watcher, &QFutureWatcherBase::finished, this, [self, watcher, generation] {
    // deleteLater comes first, so the watcher is released even when the page is gone or the result
    // is stale.
    watcher->deleteLater();
    if (!self) {
      return;
    }
    --self->pending_;
    if (generation == self->generation_) {
      self->health_->setRows(watcher->result());
    }
  });
  watcher->setFuture(
      QtConcurrent::run([snapshot, clock = clock_]() -> std::vector<DataSourceHealthTile::Row> {
        try {
          return healthRows(*snapshot, clock);
        } catch (...) {
          return {};  // the checks never fail by design; an empty list beats a crash
        }
      }));
}

}  // namespace zorvane::screens
