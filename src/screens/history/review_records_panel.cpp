/*
 * Shows up to kMaxRows recent review records in a sortable painted list. setSnapshot keeps the
 * snapshot and re-applies the current sort. setSort rebuilds shown_ as pointers into that
 * snapshot's records and gives the list a painter that reads them. The copy source and the painted
 * rows both read shown_, so copied text follows the visible order.
 */
#include "screens/history/review_records_panel.h"

#include "screens/history/review_record_row.h"
#include "screens/kit/elided_label.h"
#include "screens/table/painted_row_list.h"
#include "screens/table/table_header.h"
#include "snapshot/dashboard_snapshot.h"

namespace zorvane::screens {

ReviewRecordsPanel::ReviewRecordsPanel(QWidget* parent)
    : table::TablePanel(ReviewRecordRow::tableColumns(),
                 {QStringLiteral("推荐复盘明细"), kHeight, 38, ReviewRecordRow::kHeight,
                  QStringLiteral("暂无复盘记录"), true, 0},
                 parent) {
  header()->setSortFirsts(ReviewRecordRow::table().sortFirsts());
  connect(header(), &table::TableHeader::sortChanged, this,
          [this](const table::TableSort& sort) { setSort(sort); });
  // The copy text is built at copy time from shown_ as it is then, so it reflects the current
  // sort.
  list()->setCopySource([this] { return ReviewRecordRow::table().text(shown_); },
                        QStringLiteral("records"));
}

int ReviewRecordsPanel::shownRows() const { return list()->rowCount(); }

void ReviewRecordsPanel::setSnapshot(std::shared_ptr<const snapshot::DashboardSnapshot> snapshot) {
  // A null snapshot is ignored: the previous rows and caption stay as they were rather than being
  // cleared.
  if (!snapshot) {
    return;
  }
  snapshot_ = std::move(snapshot);
  // Uses the same cap as entries(), e.g. 120 records give a caption of 80.
  const std::size_t count = std::min(kMaxRows, snapshot_->effectiveness.recentRecords.size());
  caption()->setText(QStringLiteral("最近 ") + QString::number(count) +
                     QStringLiteral(" 条 · Top20 历史记录"));
  setSort(sort_);
}

void ReviewRecordsPanel::setSort(const table::TableSort& sort) {
  sort_ = sort;
  header()->setSort(sort_);
  // Entries point into snapshot_'s records; holding the shared_ptr keeps them alive for as long as
  // shown_ refers to them.
  shown_ = snapshot_ ? ReviewRecordRow::table().sorted(entries(*snapshot_), sort_)
                     : std::vector<ReviewRecordRow::Entry>{};
  // The row painter indexes shown_ when it runs, so its row count must be replaced together with
  // shown_, as it is here.
  list()->setRows(int(shown_.size()), [this](QPainter& painter, const QRect& rect, int index) {
    ReviewRecordRow::table().paint(painter, rect, shown_[std::size_t(index)]);
  });
}

std::vector<ReviewRecordRow::Entry> ReviewRecordsPanel::entries(const snapshot::DashboardSnapshot& snapshot) {
  const auto& records = snapshot.effectiveness.recentRecords;
  const std::size_t count = std::min(kMaxRows, records.size());
  std::vector<ReviewRecordRow::Entry> entries;
  entries.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    entries.push_back(&records[i]);
  }
  return entries;
}

table::TableText ReviewRecordsPanel::tableText(const snapshot::DashboardSnapshot& snapshot) {
  return ReviewRecordRow::table().text(entries(snapshot));
}

}  // namespace zorvane::screens
