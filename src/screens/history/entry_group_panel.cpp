/*
 * Shows the snapshot's entry groups as a read-only table. setSnapshot keeps the snapshot in
 * snapshot_ and registers three callbacks on the list: copy text, row painting and row tooltips.
 * All three read the same entryGroups vector, and each row's cells come from EntryGroupRow.
 */
#include "screens/history/entry_group_panel.h"

#include "screens/history/entry_group_row.h"
#include "screens/history/evidence_text.h"
#include "screens/kit/elided_label.h"
#include "screens/kit/panel_title_bar.h"
#include "screens/table/painted_row_list.h"
#include "snapshot/dashboard_snapshot.h"

namespace zorvane::screens {

EntryGroupPanel::EntryGroupPanel(QWidget* parent)
    : table::TablePanel(EntryGroupRow::tableColumns(),
                 {QStringLiteral("按买点触发分组"), kHeight, 38, EntryGroupRow::kHeight,
                  QStringLiteral("汇总报告没有逐条记录，无法按买点分组"), false, 0},
                 parent) {
  caption()->setText(QStringLiteral("真正买得到的推荐是否更好"));
  titleBar()->setMethodNote(EvidenceText::entryGroupsNote());
}

int EntryGroupPanel::shownRows() const { return list()->rowCount(); }

void EntryGroupPanel::setSnapshot(std::shared_ptr<const snapshot::DashboardSnapshot> snapshot) {
  // A null snapshot is ignored, so the rows from the previous snapshot stay.
  if (!snapshot) {
    return;
  }
  snapshot_ = std::move(snapshot);
  // The copy lambda captures its own shared_ptr, so the copied text comes from the snapshot it was
  // registered with.
  list()->setCopySource([snapshot = snapshot_] { return tableText(*snapshot); },
                        QStringLiteral("entry-groups"));
  const auto& groups = snapshot_->effectiveness.evidence.entryGroups;
  // The paint and tooltip lambdas capture `this` and read snapshot_ at call time. They rely on the
  // list passing only indices below the row count given here, as they index without a check.
  list()->setRows(int(groups.size()), [this](QPainter& painter, const QRect& rect, int index) {
    EntryGroupRow::paint(painter, rect,
                         snapshot_->effectiveness.evidence.entryGroups[std::size_t(index)]);
  });
  list()->setRowToolTip([this](int index, const QRect& rect, const QPoint& pos) {
    return EntryGroupRow::toolTip(rect, pos,
                                  snapshot_->effectiveness.evidence.entryGroups[std::size_t(index)]);
  });
}

// Static, so text can be made from any snapshot without a panel.
table::TableText EntryGroupPanel::tableText(const snapshot::DashboardSnapshot& snapshot) {
  return EntryGroupRow::table().text(snapshot.effectiveness.evidence.entryGroups);
}

}  // namespace zorvane::screens
