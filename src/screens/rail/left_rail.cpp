/*
 * Builds the left rail as a fresh column of widgets inside a scroll area each time a snapshot
 * arrives: the watchlist, at most kHoldingLimit positions, then the alerts. Buttons and row menus
 * forward to the PageActions callbacks and skip any that are unset. The stored snapshot_ feeds the
 * alert menu's copy text, so the copied text comes from the snapshot the rail was built from.
 */
#include "screens/rail/left_rail.h"

#include "analytics/alert_row.h"
#include "analytics/watchlist_row.h"
#include "screens/alerts/alert_table.h"
#include "screens/alerts/alert_tile.h"
#include "screens/kit/elided_label.h"
#include "screens/kit/icon_button.h"
#include "screens/kit/icon_label.h"
#include "screens/kit/left_table_header.h"
#include "screens/kit/palette.h"
#include "screens/kit/plain_tool_tip.h"
#include "screens/kit/rail_empty.h"
#include "screens/page/qt_text.h"
#include "screens/rail/holding_row_tile.h"
#include "screens/rail/rail_divider.h"
#include "screens/rail/rail_section_header.h"
#include "screens/rail/watch_row.h"
#include "screens/table/table_copy_menu.h"
#include "store/shadow_pool_index.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace zorvane::screens {

LeftRail::LeftRail(const screens::PageActions& actions, QWidget* parent) : QWidget(parent), actions_(actions) {
  setFixedWidth(kWidth);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 1, 0);  // room for the right border
  scroll_ = new QScrollArea;
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setStyleSheet(QStringLiteral("QScrollArea { background: white; }"));
  scroll_->viewport()->setAutoFillBackground(false);
  outer->addWidget(scroll_);
  // Building once from the empty snapshot makes content_ and both add buttons exist before any
  // real data arrives.
  setSnapshot(std::make_shared<const snapshot::DashboardSnapshot>(snapshot::DashboardSnapshot::empty()));
}

void LeftRail::setSnapshot(std::shared_ptr<const snapshot::DashboardSnapshot> snapshot) {
  snapshot_ = std::move(snapshot);
  const snapshot::DashboardSnapshot& data = *snapshot_;
  // The scroll offset is read before the content is replaced and set again at the end, so a
  // rebuild does not jump the rail back to the top.
  const int scrolled = scroll_->verticalScrollBar()->value();

  content_ = new QWidget;
  content_->setObjectName(QStringLiteral("leftRailContent"));
  content_->setStyleSheet(QStringLiteral("#leftRailContent { background: white; }"));
  auto* column = new QVBoxLayout(content_);
  column->setContentsMargins(0, 0, 0, 12);
  column->setSpacing(0);

  // Watchlist of the active account.
  addWatch_ = new IconButton(QStringLiteral("add"), Palette::red(), QStringLiteral("新增自选股"), 18);
  // Each action is tested first because a PageActions member may be an empty std::function, and
  // calling an empty one throws bad_function_call.
  connect(addWatch_, &QToolButton::clicked, this, [this] {
    if (actions_.addWatchlistItem) actions_.addWatchlistItem();
  });
  column->addWidget(new RailSectionHeader(
      QStringLiteral("自选股 · ") + screens::toQString(data.activeAccount().name), addWatch_));
  column->addWidget(new LeftTableHeader(QStringLiteral("名称"), QStringLiteral("最新价"), QStringLiteral("涨跌幅")));
  const auto watchRows = analytics::watchlistRows(data);
  if (watchRows.empty()) {
    column->addWidget(new RailEmpty(QStringLiteral("暂无自选股，点 + 添加")));
  }
  // A right-click on a watchlist or position row offers a rule for its stock.
  const auto offerRule = [this](QWidget* target, QString code, QString name, double price) {
    target->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(target, &QWidget::customContextMenuRequested, this,
            [this, target, code, name, price](const QPoint& pos) {
              openStockMenu(target->mapToGlobal(pos), code, name, price);
            });
  };
  for (const auto& row : watchRows) {
    auto* watch = new WatchRow(
        row,
        [this, item = row.item] {
          if (actions_.editWatchlistItem) actions_.editWatchlistItem(item);
        },
        [this, item = row.item] {
          if (actions_.deleteWatchlistItem) actions_.deleteWatchlistItem(item);
        });
    // A watch row outside the shadow pool passes price 0, which openStockMenu takes as no quote.
    offerRule(watch, screens::toQString(row.code), screens::toQString(row.name),
              row.inShadowPool ? row.price : 0);
    column->addWidget(watch);
  }
  column->addWidget(new RailDivider);

  // Positions: all are counted, the first three are shown (closed ones included).
  addHolding_ = new IconButton(QStringLiteral("add"), Palette::red(), QStringLiteral("新增持仓"), 18);
  connect(addHolding_, &QToolButton::clicked, this, [this] {
    if (actions_.addHolding) actions_.addHolding();
  });
  column->addWidget(new RailSectionHeader(
      QStringLiteral("我的持仓（%1）").arg(static_cast<qlonglong>(data.positions.size())), addHolding_));
  if (data.positions.empty()) {
    column->addWidget(new RailEmpty(QStringLiteral("暂无打开持仓")));
  }
  // The index is built once per rebuild so that each position looks up its shadow row by code; a
  // position missing from the pool gets price 0.
  const store::ShadowPoolIndex pool(data.shadowRows);
  // Only the first kHoldingLimit positions get tiles; e.g. five positions show three tiles while
  // the heading above still reads 我的持仓（5）.
  for (std::size_t i = 0; i < data.positions.size() && i < static_cast<std::size_t>(kHoldingLimit); ++i) {
    const store::HoldingRow& row = data.positions[i];
    auto* tile = new HoldingRowTile(
        row,
        [this, row] {
          if (actions_.editHolding) actions_.editHolding(row);
        },
        [this, row] {
          if (actions_.deleteHolding) actions_.deleteHolding(row);
        });
    const store::ShadowRow* shadow = pool.rowFor(row.code);
    offerRule(tile, screens::toQString(row.code), screens::toQString(row.name),
              shadow != nullptr ? shadow->price : 0);
    column->addWidget(tile);
  }
  column->addWidget(new RailDivider);

  // Alerts.
  const auto alerts = analytics::alertRows(data);
  column->addWidget(new RailSectionHeader(QStringLiteral("持仓提醒（%1）").arg(static_cast<qlonglong>(alerts.size()))));
  for (std::size_t i = 0; i < alerts.size(); ++i) {
    auto* tile = new AlertTile(alerts[i]);
    // The rail is narrow: the tile's whole text is its tooltip, and a right-click (on any of
    // its lines) opens the alert table's menu.
    tile->setToolTip(plainToolTip(alertToolTip(alerts[i])));
    // Its lines pass the pointer on to it, so the whole text shows wherever the pointer is
    // (a cut line would otherwise show only its own text).
    for (QWidget* line : {static_cast<QWidget*>(tile->titleLabel()), static_cast<QWidget*>(tile->timeLabel()),
                          static_cast<QWidget*>(tile->detailLabel())}) {
      line->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    tile->setContextMenuPolicy(Qt::CustomContextMenu);
    // The captured index i is handed to the menu as the alert under the pointer.
    connect(tile, &QWidget::customContextMenuRequested, this, [this, tile, i](const QPoint& pos) {
      openAlertMenu(tile->mapToGlobal(pos), int(i));
    });
    column->addWidget(tile);
  }
  // The "更多提醒" row is a label and an icon only, with no click handling here.
  auto* more = new QWidget;
  auto* moreRow = new QHBoxLayout(more);
  moreRow->setContentsMargins(RailEmpty::kIndent, 8, RailEmpty::kIndent - 4, 4);
  moreRow->setSpacing(0);
  moreRow->addStretch(1);
  auto* moreLabel = new ElidedLabel(QStringLiteral("更多提醒"), Palette::font(12), Palette::mutedGrey(),
                                    Qt::AlignRight | Qt::AlignVCenter);
  moreRow->addWidget(moreLabel);
  moreRow->addWidget(new IconLabel(QStringLiteral("chevron_right"), Palette::mutedGrey(), 16));
  column->addWidget(more);
  column->addStretch(1);

  // takeWidget hands the old content back to the rail; deleteLater keeps its widgets alive until
  // control returns to the event loop.
  QWidget* old = scroll_->takeWidget();
  scroll_->setWidget(content_);
  if (old != nullptr) {
    old->deleteLater();
  }
  scroll_->verticalScrollBar()->setValue(scrolled);
}

QString LeftRail::alertToolTip(const analytics::AlertRow& alert) {
  const std::vector<table::TableCell> cells = AlertTable::table().cells(alert);
  // Needs at least three cells per alert: cells 0 and 1 form the first line, and cell 2 forms the
  // second.
  return cells[0].text + QStringLiteral(" · ") + cells[1].text + QLatin1Char('\n') + cells[2].text;
}

QMenu* LeftRail::openStockMenu(const QPoint& globalPos, const QString& code, const QString& name,
                               double price) {
  auto* menu = new QMenu(this);
  // WA_DeleteOnClose frees each menu when it closes, so repeated right-clicks do not pile up menus
  // under the rail.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->addAction(QStringLiteral("添加提醒…"), this, [this, code, name, price] {
    if (actions_.addAlertRule) actions_.addAlertRule(code, name, price);
  });
  menu->popup(globalPos);
  return menu;
}

QMenu* LeftRail::openAlertMenu(const QPoint& globalPos, std::optional<int> row) {
  // The text callback copies the snapshot pointer, so a menu still open across a reload copies
  // from the snapshot it was opened for.
  return table::TableCopyMenu::open(
      this, globalPos, [snapshot = snapshot_] { return AlertTable::tableText(*snapshot); }, row,
      QStringLiteral("alerts"));
}

int LeftRail::contentHeight() const {
  // The size hint gives the whole column's height, not that of the scroll viewport.
  return content_ != nullptr ? content_->sizeHint().height() : 0;
}

void LeftRail::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Palette::white());
  // The one-pixel right border falls in the margin that the outer layout leaves free.
  painter.fillRect(QRect(width() - 1, 0, 1, height()), Palette::lineGrey());
}

}  // namespace zorvane::screens
