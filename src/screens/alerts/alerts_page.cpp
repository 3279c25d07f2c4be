/*
 * Builds the alerts page as four stacked panels and refills them from each snapshot. setSnapshot
 * keeps the snapshot, rebuilds the alert tiles, hands the snapshot to the rules and sell-advice
 * panels, and re-sorts the risk rows. The risk rows hold pointers into the kept snapshot. Sort
 * changes from the risk header come back through setRiskSort, and the copy and row menus read the
 * page's current rows and snapshot.
 */
#include "screens/alerts/alerts_page.h"

#include "analytics/system_health.h"
#include "screens/alerts/alert_rules_panel.h"
#include "screens/alerts/alert_table.h"
#include "screens/alerts/alert_tile.h"
#include "screens/alerts/holding_risk_row.h"
#include "screens/alerts/sell_advice_panel.h"
#include "screens/kit/dashboard_panel.h"
#include "screens/kit/elided_label.h"
#include "screens/kit/icon_button.h"
#include "screens/kit/palette.h"
#include "screens/kit/plain_tool_tip.h"
#include "screens/page/qt_text.h"
#include "screens/table/painted_row_list.h"
#include "screens/table/table_copy_menu.h"
#include "screens/table/table_header.h"
#include "store/shadow_pool_index.h"

#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

namespace zorvane::screens {

namespace {

// Centred 13-pixel muted-grey text on a transparent background, for a panel with nothing to list.
QLabel* _emptyText(const QString& text) {
  auto* label = new QLabel(text);
  label->setAlignment(Qt::AlignCenter);
  label->setFont(Palette::font(13));
  label->setStyleSheet(QStringLiteral("color:%1;background:transparent;").arg(Palette::css(Palette::mutedGrey())));
  return label;
}

}  // namespace

AlertsPage::AlertsPage(const screens::PageActions& actions, QWidget* parent)
    : QWidget(parent), actions_(actions) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(kSpacing);

  // The panels need the height of all their rows (the page scrolls, the lists do not) and share
  // whatever height the page has beyond that.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);

  // Alerts.
  auto* alerts = new DashboardPanel;
  alerts->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);
  alertsCaption_ = alerts->addTitleBar(QStringLiteral("持仓提醒"));
  alertsArea_ = new QWidget;
  alertsArea_->setObjectName(QStringLiteral("alertsArea"));
  alertsArea_->setStyleSheet(QStringLiteral("#alertsArea{background:white;}"));
  alertsColumn_ = new QVBoxLayout(alertsArea_);
  alertsColumn_->setContentsMargins(14, 6, 14, 6);
  alertsColumn_->setSpacing(4);
  // This stretch stays last in the column. Tiles are inserted before it and setSnapshot removes
  // everything but it, so the tiles pack at the top.
  alertsColumn_->addStretch(1);
  alertsEmpty_ = _emptyText(QStringLiteral("暂无提醒"));
  // The same copy menu as every other table; a right-click on a tile reaches the area.
  for (QWidget* target : {alertsArea_, static_cast<QWidget*>(alertsEmpty_)}) {
    target->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(target, &QWidget::customContextMenuRequested, this,
            [this, target](const QPoint& pos) { openAlertsCopyMenu(target->mapToGlobal(pos)); });
  }
  alerts->contentLayout()->addWidget(alertsEmpty_, 1);
  alerts->contentLayout()->addWidget(alertsArea_, 1);
  column->addWidget(alerts, 1);

  // The trader's own rules.
  alertRules_ = new AlertRulesPanel(actions_);
  column->addWidget(alertRules_, 1);

  // Sell advice.
  sellAdvice_ = new SellAdvicePanel;
  column->addWidget(sellAdvice_, 1);

  // Holdings risk.
  auto* risk = new DashboardPanel;
  risk->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);
  riskCaption_ = risk->addTitleBar(QStringLiteral("我的持仓风险检查"));
  riskHeader_ = new table::TableHeader(HoldingRiskRow::tableColumns(), 36);
  riskHeader_->setSortFirsts(HoldingRiskRow::table().sortFirsts());
  connect(riskHeader_, &table::TableHeader::sortChanged, this,
          [this](const table::TableSort& sort) { setRiskSort(sort); });
  risk->contentLayout()->addWidget(riskHeader_);
  riskList_ = new table::PaintedRowList(HoldingRiskRow::kHeight);
  riskHeader_->followList(riskList_);
  riskList_->setCopySource([this] { return HoldingRiskRow::table().text(risk_); },
                           QStringLiteral("positions"));
  riskList_->setEmptyText(QStringLiteral("暂无持仓，先在左侧“我的持仓”添加"));
  riskList_->setToolTip(plainToolTip(QStringLiteral("点击持仓行编辑或删除")));
  riskList_->setRowAction([this](int index) { openRiskMenu(index); });
  riskList_->setRowMenuActions([this](QMenu& menu, int index) {
    // The holding is copied when the menu is built, so its actions still target this position
    // after a reload replaces risk_.
    const store::HoldingRow row = *risk_[std::size_t(index)].holding;
    menu.addAction(QStringLiteral("编辑"), this, [this, row] {
      if (actions_.editHolding) actions_.editHolding(row);
    });
    menu.addAction(QStringLiteral("删除"), this, [this, row] {
      if (actions_.deleteHolding) actions_.deleteHolding(row);
    });
    const store::ShadowRow* shadow = risk_[std::size_t(index)].shadow;
    // Without a pool row, the new rule starts from a price of 0.
    const double price = shadow != nullptr ? shadow->price : 0;
    menu.addAction(QStringLiteral("添加提醒…"), this, [this, row, price] {
      if (actions_.addAlertRule) {
        actions_.addAlertRule(toQString(row.code), toQString(row.name), price);
      }
    });
  });
  riskList_->setShowsAllRows(2 * HoldingRiskRow::kHeight);
  risk->contentLayout()->addWidget(riskList_, 1);
  column->addWidget(risk, 1);
}

std::vector<const store::ShadowRow*> AlertsPage::pairedShadowRows(
    const snapshot::DashboardSnapshot& snapshot) {
  const store::ShadowPoolIndex pool(snapshot.shadowRows);
  std::vector<const store::ShadowRow*> paired;
  // There is one result per position, in position order, so positionEntries can pair paired[i]
  // with positions[i].
  paired.reserve(snapshot.positions.size());
  for (const store::HoldingRow& holding : snapshot.positions) {
    paired.push_back(pool.rowFor(holding.code));
  }
  return paired;
}

void AlertsPage::setSnapshot(std::shared_ptr<const snapshot::DashboardSnapshot> snapshot) {
  // A null snapshot is ignored and the page keeps showing the previous one.
  if (!snapshot) {
    return;
  }
  // risk_ points into the snapshot it was built from, so it must be rebuilt whenever snapshot_
  // changes; setRiskSort at the end does that.
  snapshot_ = std::move(snapshot);
  const snapshot::DashboardSnapshot& s = *snapshot_;

  const std::vector<analytics::AlertRow> alerts = analytics::alertRows(s);
  // For example, 3 alerts give "当前 3 条 · " followed by the display data time.
  alertsCaption_->setText(QStringLiteral("当前 ") + QString::number(alerts.size()) +
                          QStringLiteral(" 条 · ") +
                          toQString(analytics::displayDataTime(s)));
  // This removes every item but the trailing stretch. Tile widgets are deleted later rather than
  // at once, and `delete item` frees only the layout item.
  while (alertsColumn_->count() > 1) {
    QLayoutItem* item = alertsColumn_->takeAt(0);
    if (item->widget() != nullptr) {
      item->widget()->deleteLater();
    }
    delete item;
  }
  for (std::size_t i = 0; i < alerts.size(); ++i) {
    alertsColumn_->insertWidget(int(i), new AlertTile(alerts[i]));
  }
  alertCount_ = int(alerts.size());
  alertsEmpty_->setVisible(alerts.empty());
  alertsArea_->setVisible(!alerts.empty());

  alertRules_->setSnapshot(snapshot_);
  sellAdvice_->setSnapshot(snapshot_);

  riskCaption_->setText(QStringLiteral("持仓 ") + QString::number(s.positions.size()) +
                        QStringLiteral(" 只"));
  // Reapplying the stored sort keeps the trader's heading choice across reloads.
  setRiskSort(riskSort_);
}

void AlertsPage::setRiskSort(const table::TableSort& sort) {
  riskSort_ = sort;
  // The header is updated too, so a sort set from outside the header still shows in it.
  riskHeader_->setSort(riskSort_);
  risk_ = snapshot_ ? HoldingRiskRow::table().sorted(positionEntries(*snapshot_),
                                                     riskSort_)
                    : std::vector<HoldingRiskRow::Entry>{};
  // The painter reads risk_ by index at paint time, so it always paints the latest sorted rows.
  riskList_->setRows(int(risk_.size()), [this](QPainter& painter, const QRect& rect, int index) {
    HoldingRiskRow::table().paint(painter, rect, risk_[std::size_t(index)]);
  });
}

QMenu* AlertsPage::riskMenu() const { return riskMenu_.data(); }

QMenu* AlertsPage::openAlertsCopyMenu(const QPoint& globalPos) {
  if (!snapshot_) {
    return nullptr;
  }
  std::optional<int> row;
  // This walks from the deepest widget under the pointer up through its parents until it meets a
  // tile. A gap between tiles leaves row unset.
  for (QWidget* under = alertsArea_->childAt(alertsArea_->mapFromGlobal(globalPos)); under != nullptr;
       under = under->parentWidget()) {
    if (auto* tile = dynamic_cast<AlertTile*>(under)) {
      const int index = alertsColumn_->indexOf(tile);
      // Only layout indexes below alertCount_ count, which excludes the stretch; the index equals
      // the alert's position in alertRows.
      if (index >= 0 && index < alertCount_) {
        row = index;
      }
      break;
    }
  }
  return table::TableCopyMenu::open(alertsArea_, globalPos,
                             [snapshot = snapshot_] { return AlertTable::tableText(*snapshot); }, row,
                             QStringLiteral("alerts"));
}

void AlertsPage::openRiskMenu(int index) {
  // Out-of-range indexes, and calls before the first snapshot, do nothing.
  if (!snapshot_ || index < 0 || std::size_t(index) >= risk_.size()) {
    return;
  }
  // A menu still open from an earlier click is closed and deleted, so one risk menu is kept at a
  // time. riskMenu_ is a QPointer and becomes null once its menu is deleted.
  if (riskMenu_) {
    riskMenu_->close();
    riskMenu_->deleteLater();
  }
  // The row as it was clicked: a reload while the menu is open does not change its target.
  const store::HoldingRow row = *risk_[std::size_t(index)].holding;
  riskMenu_ = IconButton::rowActionsMenu(
      [this, row] {
        if (actions_.editHolding) actions_.editHolding(row);
      },
      [this, row] {
        if (actions_.deleteHolding) actions_.deleteHolding(row);
      },
      this, this);
  // Closing the menu deletes it, which also nulls riskMenu_ and so riskMenu().
  riskMenu_->setAttribute(Qt::WA_DeleteOnClose);
  // At the pointer on the row clicked; opened by Enter, beside the row.
  const QRect shown = riskList_->rowRect(index);
  const bool pointed = shown.contains(riskList_->viewport()->mapFromGlobal(QCursor::pos()));
  // For example, a row whose rect has left 0 and bottom 91 opens the menu at viewport point (24,
  // 91), mapped to global.
  riskMenu_->popup(pointed ? QCursor::pos()
                           : riskList_->viewport()->mapToGlobal(QPoint(shown.left() + 24, shown.bottom())));
}

std::vector<HoldingRiskRow::Entry> AlertsPage::positionEntries(const snapshot::DashboardSnapshot& snapshot) {
  // Entries are built by index: paired[i] is the pool row for positions[i]. Each entry points into
  // snapshot, which must outlive the result.
  const auto paired = pairedShadowRows(snapshot);
  std::vector<HoldingRiskRow::Entry> entries;
  entries.reserve(snapshot.positions.size());
  for (std::size_t i = 0; i < snapshot.positions.size(); ++i) {
    entries.push_back({&snapshot.positions[i], paired[i]});
  }
  return entries;
}

table::TableText AlertsPage::positionsText(const snapshot::DashboardSnapshot& snapshot) {
  // The entries point into snapshot only while this call runs, and the text is built before it
  // returns.
  return HoldingRiskRow::table().text(positionEntries(snapshot));
}

}  // namespace zorvane::screens
