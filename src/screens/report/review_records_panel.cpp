/*
 * Fills the records table from a dashboard snapshot. It keeps the snapshot, points the copy menu
 * at it, writes the caption and gives the list a painter for the first kMaxRows records.
 */
#include "screens/report/review_records_panel.h"

#include "screens/report/elided_label.h"
#include "screens/report/painted_row_list.h"
#include "screens/report/review_record_row.h"
#include "screens/report/table_texts.h"
#include "store/dashboard_snapshot.h"

namespace zorvane::report {

ReviewRecordsPanel::ReviewRecordsPanel(QWidget* parent)
    : TablePanel(ReviewRecordRow::tableColumns(),
                 {QStringLiteral("推荐复盘明细"), kHeight, 38, ReviewRecordRow::kHeight,
                  QStringLiteral("暂无复盘记录"), true, 0},
                 parent) {}

int ReviewRecordsPanel::shownRows() const { return list()->rowCount(); }

void ReviewRecordsPanel::setSnapshot(std::shared_ptr<const store::DashboardSnapshot> snapshot) {
  // A null snapshot is ignored, and the table keeps showing the previous one.
  if (!snapshot) {
    return;
  }
  snapshot_ = std::move(snapshot);
  // The copy source holds its own shared_ptr to this snapshot.
  list()->setCopySource([snapshot = snapshot_] { return TableTexts::records(*snapshot); },
                        QStringLiteral("records"));
  // With 120 records the list gets 80 rows and the caption reads 最近 80 条. With 30 records all 30
  // are shown.
  const std::size_t count = std::min(kMaxRows, snapshot_->effectiveness.recentRecords.size());
  caption()->setText(QStringLiteral("最近 ") + QString::number(count) +
                     QStringLiteral(" 条 · Top20 历史记录"));
  // The painter reads snapshot_ on each paint, and every index stays below count, which is at most
  // the record count.
  list()->setRows(int(count), [this](QPainter& painter, const QRect& rect, int index) {
    ReviewRecordRow::paint(painter, rect,
                           snapshot_->effectiveness.recentRecords[std::size_t(index)]);
  });
}

}  // namespace zorvane::report
