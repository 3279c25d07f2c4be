/*
 * Fills the holding-period table from a snapshot with four fixed rows, T+1, T+3, T+5 and T+10.
 * Each row is painted from a period's statistics and its interval. A caption gives the report time
 * and a footer gives the current best exit. The painter and tooltip read the stored snapshot when
 * they are called, while the copy source keeps the snapshot it was given.
 */
#include "screens/history/history_period_panel.h"

#include "screens/history/evidence_text.h"
#include "screens/history/history_period_row.h"
#include "screens/kit/elided_label.h"
#include "screens/kit/panel_title_bar.h"
#include "screens/page/qt_text.h"
#include "screens/table/painted_row_list.h"
#include "snapshot/dashboard_snapshot.h"
#include "store/text_formats.h"

namespace zorvane::screens {

HistoryPeriodPanel::HistoryPeriodPanel(QWidget* parent)
    : table::TablePanel(HistoryPeriodRow::tableColumns(),
                 {QStringLiteral("影子Top10历史验证详情"), kHeight, 38, HistoryPeriodRow::kHeight,
                  QString(), false, 34},
                 parent) {
  titleBar()->setMethodNote(EvidenceText::periodsNote());
}

int HistoryPeriodPanel::shownRows() const { return list()->rowCount(); }

void HistoryPeriodPanel::setSnapshot(std::shared_ptr<const snapshot::DashboardSnapshot> snapshot) {
  if (!snapshot) {
    return;
  }
  snapshot_ = std::move(snapshot);
  // The copy lambda holds its own shared_ptr, so copied text stays with this snapshot even after a
  // later setSnapshot replaces snapshot_.
  list()->setCopySource([snapshot = snapshot_] { return tableText(*snapshot); },
                        QStringLiteral("periods"));
  const auto& stats = snapshot_->effectiveness;
  caption()->setText(QStringLiteral("来源 recommendations.jsonl · ") +
                     toQString(store::_shortDateTime(stats.generatedAt)));
  footer()->setText(QStringLiteral("当前结论：") + toQString(stats.bestExitText()) +
                    QStringLiteral("。评分有效性只作为排序反馈，买卖还要看买点、承接和止损。"));
  // The row count 4 matches the periods array, so index runs 0 to 3, and evidence.periods must
  // follow the same T+1, T+3, T+5, T+10 order.
  list()->setRows(4, [this](QPainter& painter, const QRect& rect, int index) {
    const auto& s = snapshot_->effectiveness;
    const effectiveness::PeriodStats* periods[] = {&s.t1, &s.t3, &s.t5, &s.t10};
    HistoryPeriodRow::paint(painter, rect, *periods[index], s.evidence.periods[std::size_t(index)]);
  });
  list()->setRowToolTip([this](int index, const QRect&, const QPoint&) {
    const auto& s = snapshot_->effectiveness;
    const effectiveness::PeriodStats* periods[] = {&s.t1, &s.t3, &s.t5, &s.t10};
    return EvidenceText::toolTip(toQString(periods[index]->title),
                                 s.evidence.periods[std::size_t(index)]);
  });
}

table::TableText HistoryPeriodPanel::tableText(const snapshot::DashboardSnapshot& snapshot) {
  const auto& stats = snapshot.effectiveness;
  const effectiveness::PeriodStats* periods[] = {&stats.t1, &stats.t3, &stats.t5, &stats.t10};
  std::vector<HistoryPeriodRow::Entry> entries;
  // The entries point into snapshot and are used only within this call.
  for (std::size_t i = 0; i < 4; ++i) {
    entries.push_back({periods[i], &stats.evidence.periods[i]});
  }
  return HistoryPeriodRow::table().text(entries);
}

}  // namespace zorvane::screens
