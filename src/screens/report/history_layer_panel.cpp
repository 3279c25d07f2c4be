/*
 * Table panel of score-rank layers. The constructor sets its title, caption and empty-state text.
 * setSnapshot stores the snapshot and gives the row list a copy source and a per-row painter over
 * its layers.
 */
#include "screens/report/history_layer_panel.h"

#include "screens/report/elided_label.h"
#include "screens/report/history_layer_row.h"
#include "screens/report/table/painted_row_list.h"
#include "screens/report/table/table_texts.h"
#include "store/dashboard_snapshot.h"

namespace zorvane::report {

HistoryLayerPanel::HistoryLayerPanel(QWidget* parent)
    : table::TablePanel(HistoryLayerRow::tableColumns(),
                 {QStringLiteral("评分分层验证"), kHeight, 38, HistoryLayerRow::kHeight,
                  QStringLiteral("暂无分层样本"), false, 0},
                 parent) {
  caption()->setText(QStringLiteral("比较排名越靠前是否更强"));
}

int HistoryLayerPanel::shownRows() const { return list()->rowCount(); }

void HistoryLayerPanel::setSnapshot(std::shared_ptr<const store::DashboardSnapshot> snapshot) {
  if (!snapshot) {
    return;
  }
  snapshot_ = std::move(snapshot);
  list()->setCopySource([snapshot = snapshot_] { return table::TableTexts::layers(*snapshot); },
                        QStringLiteral("layers"));
  // The painter captures this and reads snapshot_ when rows are drawn, so a later snapshot_
  // changes what existing rows show. The row count, however, is taken now.
  list()->setRows(int(snapshot_->effectiveness.layers.size()),
                  [this](QPainter& painter, const QRect& rect, int index) {
                    HistoryLayerRow::paint(painter, rect,
                                           snapshot_->effectiveness.layers[std::size_t(index)]);
                  });
}

}  // namespace zorvane::report
