/*
 * Builds the sell-advice table: a title bar with a caption, a 36-high heading band that follows
 * the list, and the list itself. setSnapshot computes the rows once and stores them in rows_,
 * which the row painter reads by index.
 */
#include "screens/report/sell_advice_panel.h"

#include "screens/report/dashboard_panel.h"
#include "screens/report/elided_label.h"
#include "screens/report/painted_row_list.h"
#include "screens/report/sell_advice_tile.h"
#include "screens/report/table_header.h"
#include "screens/report/table_texts.h"
#include "store/dashboard_snapshot.h"

#include <QVBoxLayout>

namespace zorvane::report {

SellAdvicePanel::SellAdvicePanel(QWidget* parent) : QWidget(parent) {
  setFixedHeight(kHeight);
  DashboardPanel* panel = DashboardPanel::fill(this);
  caption_ = panel->addTitleBar(QStringLiteral("持仓卖出策略"));
  auto* header = new TableHeader(SellAdviceTile::tableColumns(), 36);
  panel->contentLayout()->addWidget(header);
  list_ = new PaintedRowList(SellAdviceTile::kHeight);
  // Following the list keeps the headings over their cells when the scroll bar appears or goes.
  header->followList(list_);
  list_->setEmptyText(QStringLiteral("暂无持仓，先添加持仓后生成卖出策略"));
  panel->contentLayout()->addWidget(list_, 1);
}

void SellAdvicePanel::setSnapshot(std::shared_ptr<const store::DashboardSnapshot> snapshot) {
  if (!snapshot) {
    return;
  }
  // rows_ is replaced before setRows, so the new count and painter refer to the same rows.
  rows_ = analytics::sellAdviceRows(*snapshot);
  list_->setCopySource([snapshot] { return TableTexts::sellAdvice(*snapshot); },
                       QStringLiteral("sell-advice"));
  // Three positions in risk style X read "3 只持仓 · X模式".
  caption_->setText(QString::number(rows_.size()) + QStringLiteral(" 只持仓 · ") +
                    QString::fromStdString(snapshot->settings.config.riskStyle) +
                    QStringLiteral("模式"));
  list_->setRows(int(rows_.size()), [this](QPainter& painter, const QRect& rect, int index) {
    SellAdviceTile::paint(painter, rect, rows_[std::size_t(index)]);
  });
}

}  // namespace zorvane::report
