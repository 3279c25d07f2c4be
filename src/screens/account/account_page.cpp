/*
 * Builds two stacked fixed-height panels. The upper one holds the add button, a column header and
 * a scrolling column of AccountRowTile widgets; the lower one holds the current account's
 * watchlist, with a sortable header over a painted row list. setSnapshot rebuilds the tiles and
 * recomputes the watchlist rows from each snapshot. setWatchlistSort re-sorts those stored rows
 * with the sort kept on the page, so a reload keeps the chosen order. Every user action is passed
 * to a PageActions callback, and each call first checks that the callback is set.
 */
#include "screens/account/account_page.h"

#include "screens/account/account_row_tile.h"
#include "screens/account/account_watchlist_row.h"
#include "screens/kit/action_button.h"
#include "screens/kit/dashboard_panel.h"
#include "screens/kit/elided_label.h"
#include "screens/kit/palette.h"
#include "screens/kit/panel_title_bar.h"
#include "screens/page/qt_text.h"
#include "screens/table/painted_row_list.h"
#include "screens/table/table_header.h"

#include <QMenu>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zorvane::screens {

using screens::Palette;

AccountPage::AccountPage(const screens::PageActions& actions, QWidget* parent)
    : QWidget(parent), actions_(actions) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(kSpacing);

  auto* accounts = new screens::DashboardPanel;
  accounts->setFixedHeight(kAccountPanelHeight);
  add_ = new screens::ActionButton(QStringLiteral("新增账号"), screens::ActionButton::Kind::Filled,
                                  QStringLiteral("add"));
  // An unset addAccount callback leaves the button doing nothing on click.
  connect(add_, &QPushButton::clicked, this, [this] {
    if (actions_.addAccount) {
      actions_.addAccount();
    }
  });
  accounts->contentLayout()->addWidget(new screens::PanelTitleBar(QStringLiteral("本地账号"), add_));
  accounts->contentLayout()->addWidget(new screens::table::TableHeader(AccountRowTile::tableColumns(), 34));
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* rows = new QWidget;
  rows->setObjectName(QStringLiteral("accountRows"));
  rows->setStyleSheet(QStringLiteral("#accountRows { background: white; }"));
  accountColumn_ = new QVBoxLayout(rows);
  accountColumn_->setContentsMargins(0, 0, 0, 0);
  accountColumn_->setSpacing(0);
  // The stretch stays the last item of the column: setSnapshot inserts tiles ahead of it, so the
  // rows pack at the top of the scroll area.
  accountColumn_->addStretch(1);
  scroll->setWidget(rows);
  accounts->contentLayout()->addWidget(scroll, 1);
  column->addWidget(accounts);

  auto* watch = new screens::DashboardPanel;
  watch->setFixedHeight(kWatchlistPanelHeight);
  // The caption starts empty; the setSnapshot call at the end of the constructor fills it.
  watchCaption_ = screens::PanelTitleBar::caption(QString());
  watch->contentLayout()->addWidget(
      new screens::PanelTitleBar(QStringLiteral("当前账号自选股"), watchCaption_));
  watchHeader_ = new screens::table::TableHeader(AccountWatchlistRow::tableColumns(), 34);
  watchHeader_->setSortFirsts(AccountWatchlistRow::table().sortFirsts());
  connect(watchHeader_, &screens::table::TableHeader::sortChanged, this,
          [this](const screens::table::TableSort& sort) { setWatchlistSort(sort); });
  watch->contentLayout()->addWidget(watchHeader_);
  watchlist_ = new screens::table::PaintedRowList(AccountWatchlistRow::kHeight);
  watchHeader_->followList(watchlist_);
  watchlist_->setEmptyText(QStringLiteral("暂无自选股，左侧点 + 添加。"));
  // The copy source reads watchRows_, so copied text follows the order currently shown, not the
  // snapshot order.
  watchlist_->setCopySource([this] { return AccountWatchlistRow::tableText(watchRows_); },
                            QStringLiteral("watchlist"));
  watchlist_->setRowMenuActions([this](QMenu& menu, int index) {
    // An index outside the shown rows adds no action to the menu.
    if (index < 0 || std::size_t(index) >= watchRows_.size()) return;
    // The row is copied by value, so the menu action still has it after a reload replaces
    // watchRows_.
    const analytics::WatchlistRow row = watchRows_[std::size_t(index)];
    menu.addAction(QStringLiteral("添加提醒…"), this, [this, row] {
      if (actions_.addAlertRule) {
        actions_.addAlertRule(toQString(row.code), toQString(row.name),
                              row.inShadowPool ? row.price : 0);
      }
    });
  });
  watch->contentLayout()->addWidget(watchlist_, 1);
  column->addWidget(watch);

  // Applying an empty snapshot here sets the tiles, the caption and the sorted rows before the
  // first real snapshot arrives.
  setSnapshot(std::make_shared<const snapshot::DashboardSnapshot>(snapshot::DashboardSnapshot::empty()));
}

QString AccountPage::watchlistCaption(const snapshot::DashboardSnapshot& snapshot,
                                      std::size_t rowCount) {
  return toQString(snapshot.activeAccount().name) + QStringLiteral(" · ") +
         QString::number(rowCount) + QStringLiteral(" 只");
}

std::vector<AccountRowTile*> AccountPage::accountRows() const {
  std::vector<AccountRowTile*> tiles;
  // The stretch item has no widget, so the cast gets null and it is skipped; only tiles are
  // returned.
  for (int i = 0; i < accountColumn_->count(); ++i) {
    if (auto* tile = qobject_cast<AccountRowTile*>(accountColumn_->itemAt(i)->widget())) {
      tiles.push_back(tile);
    }
  }
  return tiles;
}

QString AccountPage::watchlistCaptionText() const { return watchCaption_->text(); }

void AccountPage::setSnapshot(std::shared_ptr<const snapshot::DashboardSnapshot> snapshot) {
  // A null snapshot is ignored and the page keeps what it shows.
  if (!snapshot) {
    return;
  }
  // Old tiles are taken out of the layout and hidden at once, but deleted later: a tile whose own
  // button led to this reload is not destroyed while its click handler still runs.
  for (AccountRowTile* tile : accountRows()) {
    accountColumn_->removeWidget(tile);
    tile->hide();
    tile->deleteLater();
  }
  const store::AppSettings& settings = snapshot->settings;
  int position = 0;
  // Inserting at 0, 1, 2, … keeps the settings order and places every tile before the stretch;
  // with three accounts the stretch ends at index 3.
  for (const store::AppAccount& account : settings.accounts) {
    // A tile counts as current when its id equals settings.activeAccountId.
    auto* tile = new AccountRowTile(
        account, account.id == settings.activeAccountId,
        [this](const QString& id) {
          if (actions_.setActiveAccount) {
            actions_.setActiveAccount(id);
          }
        },
        [this](const store::AppAccount& chosen) {
          if (actions_.editAccount) {
            actions_.editAccount(chosen);
          }
        },
        [this](const store::AppAccount& chosen) {
          if (actions_.deleteAccount) {
            actions_.deleteAccount(chosen);
          }
        });
    accountColumn_->insertWidget(position++, tile);
  }

  // ownWatchRows_ keeps the snapshot order and is the input of every re-sort; the caption counts
  // these rows.
  ownWatchRows_ = analytics::watchlistRows(*snapshot);
  watchCaption_->setText(watchlistCaption(*snapshot, ownWatchRows_.size()));
  // The stored sort is applied again to the new rows.
  setWatchlistSort(watchSort_);
}

void AccountPage::setWatchlistSort(const screens::table::TableSort& sort) {
  watchSort_ = sort;
  watchHeader_->setSort(watchSort_);
  // watchRows_ is the sorted copy, and the painter, the copy source and the row menu all index it.
  watchRows_ = AccountWatchlistRow::table().sorted(ownWatchRows_, watchSort_);
  // The painter indexes watchRows_ by the list's row index, so the count given here has to match
  // watchRows_.
  watchlist_->setRows(int(watchRows_.size()),
                      [this](QPainter& painter, const QRect& rect, int index) {
                        AccountWatchlistRow::paint(painter, rect, watchRows_[std::size_t(index)]);
                      });
}

}  // namespace zorvane::screens
