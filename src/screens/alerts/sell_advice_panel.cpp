/*
 * Builds the sell-advice panel and refills it for each snapshot. setSnapshot recomputes the
 * unsorted rows from the snapshot, and setSort derives the shown order from them. The painted list
 * and its copy text both read that shown order.
 */
#include "screens/alerts/sell_advice_panel.h"

#include "screens/alerts/sell_advice_tile.h"
#include "screens/kit/dashboard_panel.h"
#include "screens/kit/elided_label.h"
#include "screens/page/qt_text.h"
#include "screens/table/painted_row_list.h"
#include "screens/table/table_header.h"
#include "snapshot/dashboard_snapshot.h"

#include <QVBoxLayout>

namespace zorvane::screens {

SellAdvicePanel::SellAdvicePanel(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);
  DashboardPanel* panel = DashboardPanel::fill(this);
  caption_ = panel->addTitleBar(QStringLiteral("持仓卖出策略"));
  // The header takes its columns and first sort directions from SellAdviceTile's declaration, and
  // its sortChanged signal loops back into setSort.
  header_ = new table::TableHeader(SellAdviceTile::tableColumns(), 36);
  header_->setSortFirsts(SellAdviceTile::table().sortFirsts());
  connect(header_, &table::TableHeader::sortChanged, this,
          [this](const table::TableSort& sort) { setSort(sort); });
  panel->contentLayout()->addWidget(header_);
  list_ = new table::PaintedRowList(SellAdviceTile::kHeight);
  header_->followList(list_);
  list_->setCopySource([this] { return SellAdviceTile::table().text(rows_); },
                       QStringLiteral("sell-advice"));
  list_->setEmptyText(QStringLiteral("暂无持仓，先添加持仓后生成卖出策略"));
  list_->setShowsAllRows(2 * SellAdviceTile::kHeight);
  panel->contentLayout()->addWidget(list_, 1);
}

void SellAdvicePanel::setSnapshot(std::shared_ptr<const snapshot::DashboardSnapshot> snapshot) {
  if (!snapshot) {
    // A null snapshot is ignored, and the rows already shown stay.
    return;
  }
  ownRows_ = analytics::sellAdviceRows(*snapshot);
  // For example, 2 rows and a risk style X give "2 只持仓 · X模式".
  caption_->setText(QString::number(ownRows_.size()) + QStringLiteral(" 只持仓 · ") +
                    toQString(snapshot->settings.config.riskStyle) +
                    QStringLiteral("模式"));
  setSort(sort_);
}

void SellAdvicePanel::setSort(const table::TableSort& sort) {
  sort_ = sort;
  header_->setSort(sort_);
  // This always sorts from ownRows_, never from the previous rows_, so each heading choice applies
  // to the snapshot's original order.
  rows_ = SellAdviceTile::table().sorted(ownRows_, sort_);
  list_->setRows(int(rows_.size()), [this](QPainter& painter, const QRect& rect, int index) {
    SellAdviceTile::paint(painter, rect, rows_[std::size_t(index)]);
  });
}

}  // namespace zorvane::screens
