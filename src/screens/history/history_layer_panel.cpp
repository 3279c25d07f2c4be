/*
 * Shows one row per score layer, pairing each layer with its evidence at the same index.
 * setSnapshot keeps the snapshot and registers the copy, paint and tooltip callbacks on the list.
 * evidenceOf gives an empty LayerEvidence wherever the evidence list has fewer items than the
 * layer list.
 */
#include "screens/history/history_layer_panel.h"

#include "screens/history/evidence_text.h"
#include "screens/history/history_layer_row.h"
#include "screens/kit/elided_label.h"
#include "screens/kit/panel_title_bar.h"
#include "screens/table/painted_row_list.h"
#include "snapshot/dashboard_snapshot.h"

namespace zorvane::screens {

HistoryLayerPanel::HistoryLayerPanel(QWidget* parent)
    : table::TablePanel(HistoryLayerRow::tableColumns(),
                 {QStringLiteral("评分分层验证"), kHeight, 38, HistoryLayerRow::kHeight,
                  QStringLiteral("暂无分层样本"), false, 0},
                 parent) {
  caption()->setText(QStringLiteral("比较排名越靠前是否更强"));
  titleBar()->setMethodNote(EvidenceText::layersNote());
}

const effectiveness::LayerEvidence& HistoryLayerPanel::evidenceOf(
    const snapshot::DashboardSnapshot& snapshot, int index) {
  // A shared, default-built value, returned for a negative index or one past the end of the
  // evidence layers.
  static const effectiveness::LayerEvidence none;
  const auto& layers = snapshot.effectiveness.evidence.layers;
  // Because of this, a layer without evidence still paints and gets a tooltip, built from the
  // empty default.
  return index >= 0 && std::size_t(index) < layers.size() ? layers[std::size_t(index)] : none;
}

int HistoryLayerPanel::shownRows() const { return list()->rowCount(); }

void HistoryLayerPanel::setSnapshot(std::shared_ptr<const snapshot::DashboardSnapshot> snapshot) {
  if (!snapshot) {
    return;
  }
  // A null snapshot returned early above, so the rows from the previous snapshot stay.
  snapshot_ = std::move(snapshot);
  list()->setCopySource([snapshot = snapshot_] { return tableText(*snapshot); },
                        QStringLiteral("layers"));
  // The row count comes from effectiveness.layers, not from evidence.layers. Any difference
  // between the two lengths is covered by evidenceOf.
  list()->setRows(int(snapshot_->effectiveness.layers.size()),
                  [this](QPainter& painter, const QRect& rect, int index) {
                    HistoryLayerRow::paint(painter, rect,
                                           snapshot_->effectiveness.layers[std::size_t(index)],
                                           evidenceOf(*snapshot_, index));
                  });
  // The tooltip lambda reads snapshot_ at call time, so it follows the latest snapshot.
  list()->setRowToolTip([this](int index, const QRect& rect, const QPoint& pos) {
    return HistoryLayerRow::toolTip(rect, pos, evidenceOf(*snapshot_, index));
  });
}

table::TableText HistoryLayerPanel::tableText(const snapshot::DashboardSnapshot& snapshot) {
  const auto& layers = snapshot.effectiveness.layers;
  std::vector<HistoryLayerRow::Entry> entries;
  for (std::size_t i = 0; i < layers.size(); ++i) {
    // A pointer to the static fallback stays valid, so an entry made from it is as safe to use as
    // one pointing into the snapshot.
    entries.push_back({&layers[i], &evidenceOf(snapshot, int(i))});
  }
  return HistoryLayerRow::table().text(entries);
}

}  // namespace zorvane::screens
