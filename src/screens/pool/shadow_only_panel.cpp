/*
 * A dashboard panel that lists the shadow pool's leading rows as clickable row widgets. The
 * constructor builds the title bar, heading, an empty row layout, an empty-state label and a
 * footer. setSnapshot replaces the row widgets from the new snapshot, refreshes caption and
 * footer, and shows or hides the empty label. The snapshot is kept as a shared pointer, which the
 * header's and rows' copy menus read through _tableText.
 */
#include "screens/pool/shadow_only_panel.h"

#include "analytics/system_health.h"
#include "effectiveness/rank_window.h"
#include "screens/kit/dashboard_panel.h"
#include "screens/kit/elided_label.h"
#include "screens/kit/palette.h"
#include "screens/page/qt_text.h"
#include "screens/pool/shadow_only_data_row.h"
#include "screens/pool/shadow_only_header.h"
#include "screens/pool/shadow_tier.h"
#include "screens/stock_detail/show_shadow_detail.h"
#include "screens/table/table_copy_menu.h"
#include "snapshot/dashboard_snapshot.h"

#include <QLabel>
#include <QVBoxLayout>

namespace zorvane::screens {

ShadowOnlyPanel::ShadowOnlyPanel(const screens::PageActions& actions, QWidget* parent)
    : QWidget(parent), actions_(actions) {
  setFixedHeight(kHeight);
  DashboardPanel* panel = DashboardPanel::fill(this);
  QVBoxLayout* column = panel->contentLayout();
  caption_ = panel->addTitleBar(QStringLiteral("影子推荐"));
  auto* header = new ShadowOnlyHeader;
  // The copy source reads snapshot_ when the copy happens, so it reflects the latest snapshot.
  header->setCopySource([this] { return _tableText(); }, QStringLiteral("shadow"));
  column->addWidget(header);

  rowsLayout_ = new QVBoxLayout;
  rowsLayout_->setContentsMargins(0, 0, 0, 0);
  rowsLayout_->setSpacing(0);
  column->addLayout(rowsLayout_);

  empty_ = new QLabel(QStringLiteral("今天没有影子候选"));
  empty_->setAlignment(Qt::AlignCenter);
  empty_->setFont(Palette::font(13));
  empty_->setStyleSheet(QStringLiteral("color:%1;").arg(Palette::css(Palette::mutedGrey())));
  empty_->setFixedHeight(120);
  column->addWidget(empty_);
  column->addStretch(1);

  footer_ = new ElidedLabel(QString(), Palette::font(11), Palette::mutedGrey());
  panel->addFooter(footer_, 36);
}

table::TableText ShadowOnlyPanel::_tableText() const {
  if (!snapshot_) {
    // Before any snapshot, copying gives the table's text for no entries.
    return ShadowOnlyDataRow::table().text({});
  }
  std::vector<std::size_t> positions;
  // This uses the same cap as setSnapshot, so the copied text matches the rows on screen.
  for (std::size_t i = 0; i < std::min<std::size_t>(effectiveness::top10Ranks.last, snapshot_->shadowRows.size()); ++i) {
    positions.push_back(i);
  }
  return ShadowOnlyDataRow::tableText(*snapshot_, positions);
}

void ShadowOnlyPanel::setSnapshot(std::shared_ptr<const snapshot::DashboardSnapshot> snapshot) {
  // A null snapshot is ignored and the previous rows stay.
  if (!snapshot) {
    return;
  }
  snapshot_ = std::move(snapshot);
  const snapshot::DashboardSnapshot& s = *snapshot_;

  caption_->setText(QStringLiteral("数据日：") + toQString(s.reportDate) +
                    QStringLiteral("    仅影子推荐模式"));
  footer_->setText(
      QStringLiteral("说明：影子推荐用于观察、验证和盘中辅助判断；执行前仍需确认价格、承接和止损纪律。数据时间：") +
      toQString(analytics::displayDataTime(s)));

  for (ShadowOnlyDataRow* row : rows_) {
    rowsLayout_->removeWidget(row);
    // Old rows leave the layout at once and are deleted on a later turn of the event loop.
    row->deleteLater();
  }
  rows_.clear();

  const double reference = ShadowOnlyDataRow::referenceScore(s);
  // At most top10Ranks.last rows, and fewer when the pool is shorter.
  const std::size_t count = std::min<std::size_t>(effectiveness::top10Ranks.last, s.shadowRows.size());
  for (std::size_t i = 0; i < count; ++i) {
    const int rank = int(i) + 1;
    const store::ShadowRow& shadow = s.shadowRows[i];
    auto* row = new ShadowOnlyDataRow(rank, shadow, reference);
    // The lambda holds its own shared pointer to the snapshot, so the row it indexes stays valid
    // even after a later setSnapshot replaces snapshot_.
    row->setOnClick([this, rank, i, snapshot = snapshot_] {
      const store::ShadowRow& clicked = snapshot->shadowRows[i];
      showShadowDetail(this, *snapshot, clicked, rank, ShadowTier::of(rank, clicked).label,
                       actions_.showNotice);
    });
    // Opens the copy menu on the shown rows' text, with this row's index i.
    row->setOnContextMenu([this, i](const QPoint& globalPos) {
      table::TableCopyMenu::open(this, globalPos, [this] { return _tableText(); }, int(i),
                          QStringLiteral("shadow"));
    });
    rowsLayout_->addWidget(row);
    rows_.push_back(row);
  }
  // The label shows only when no rows were added.
  empty_->setVisible(count == 0);
}

}  // namespace zorvane::screens
