/*
 * Table panel that lists T+10 statistics per recommendation reason. The constructor fixes the
 * title, the heights, the empty-state text and the method note. setSnapshot derives insights and
 * intervals from the snapshot. It then gives the row list a copy source, a row painter and a
 * tooltip provider, and the painter and tooltip index the two vectors by row.
 */
#include "screens/report/factor_tuning_panel.h"

#include "effectiveness/effectiveness_views.h"
#include "screens/report/elided_label.h"
#include "screens/report/evidence_text.h"
#include "screens/report/panel_title_bar.h"
#include "screens/report/factor_insight_row.h"
#include "screens/report/painted_row_list.h"
#include "screens/report/table_texts.h"
#include "store/dashboard_snapshot.h"

#include <vector>

namespace zorvane::report {

FactorTuningPanel::FactorTuningPanel(QWidget* parent)
    : TablePanel(FactorInsightRow::tableColumns(),
                 {QStringLiteral("评分权重回测调参"), kHeight, 38, FactorInsightRow::kHeight,
                  QStringLiteral("样本不足，继续积累推荐记录"), true, 0},
                 parent) {
  caption()->setText(QStringLiteral("按推荐理由统计 T+10 表现"));
  titleBar()->setMethodNote(EvidenceText::factorsNote());
}

int FactorTuningPanel::shownRows() const { return list()->rowCount(); }

void FactorTuningPanel::setSnapshot(std::shared_ptr<const store::DashboardSnapshot> snapshot) {
  // A null snapshot is ignored, which leaves the previous rows on screen.
  if (!snapshot) {
    return;
  }
  snapshot_ = std::move(snapshot);
  list()->setCopySource([snapshot = snapshot_] { return TableTexts::factors(*snapshot); },
                        QStringLiteral("factors"));
  // Both vectors are held in shared_ptrs that the lambdas capture, so they stay alive for as long
  // as the list keeps those callbacks.
  auto insights = std::make_shared<const std::vector<effectiveness::FactorInsight>>(
      effectiveness::factorInsights(*snapshot_));
  auto intervals = std::make_shared<const std::vector<effectiveness::ReturnInterval>>(
      effectiveness::factorEvidence(*snapshot_));
  // The row count comes from insights, but the painter and tooltip also index intervals at the
  // same position, so factorEvidence must yield one entry per insight.
  list()->setRows(int(insights->size()),
                  [insights, intervals](QPainter& painter, const QRect& rect, int index) {
                    FactorInsightRow::paint(painter, rect, (*insights)[std::size_t(index)],
                                            (*intervals)[std::size_t(index)]);
                  });
  list()->setRowToolTip([insights, intervals](int index, const QRect&, const QPoint&) {
    return EvidenceText::toolTip(QString::fromStdString((*insights)[std::size_t(index)].reason) +
                                     QStringLiteral(" T+10"),
                                 (*intervals)[std::size_t(index)]);
  });
}

}  // namespace zorvane::report
