// The rail's alerts (持仓提醒): each shows its whole text as tooltip, however narrow the rail
// cuts it, and has the alert table's menu.

#include "screens/alerts/alert_table.h"
#include "screens/alerts/alert_tile.h"
#include "screens/kit/elided_label.h"
#include "screens/page/page_actions.h"
#include "screens/rail/holding_row_tile.h"
#include "screens/rail/left_rail.h"
#include "screens/rail/watch_row.h"
#include "screens/report_snapshots.h"
#include "support/popup_menu.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace zorvane::screens {
namespace {

using namespace testing;

TEST(LeftRailAlerts, WholeTextAsTooltipAndTheTableMenu) {
  snapshot::DashboardSnapshot snapshot = baseSnapshot();
  snapshot.shadowRows = {shadowRow("600001", "一个名字很长很长的股票", 90, 9.0),
                         shadowRow("000002", "乙", 80, 4.0)};
  store::HoldingRow first = holding("600001", "一个名字很长很长的股票", 10);
  first.hardStop = 9.5;
  store::HoldingRow second = holding("000002", "乙", 5);
  second.hardStop = 4.5;
  snapshot.positions = {first, second};
  const auto shared = share(snapshot);
  const table::TableText table = AlertTable::tableText(*shared);
  ASSERT_GE(table.rows.size(), 2u);

  screens::PageActions actions;
  LeftRail rail(actions);
  rail.resize(LeftRail::kWidth, 900);
  rail.setSnapshot(shared);
  rail.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&rail));
  const QList<AlertTile*> tiles = rail.content()->findChildren<AlertTile*>();
  ASSERT_EQ(std::size_t(tiles.size()), table.rows.size());

  for (qsizetype i = 0; i < tiles.size(); ++i) {
    const QStringList& cells = table.rows[std::size_t(i)];
    SCOPED_TRACE(cells.join(QLatin1Char(' ')).toStdString());
    // Title, time and detail in full, whatever the tile shows.
    EXPECT_EQ(tiles[i]->toolTip(), cells[0] + QStringLiteral(" · ") + cells[1] + QLatin1Char('\n') + cells[2]);
    EXPECT_TRUE(tiles[i]->titleLabel()->text() == cells[0]);
    // Pointing at a line points at the tile: its tooltip, not the line's own cut one.
    for (QWidget* line : {static_cast<QWidget*>(tiles[i]->titleLabel()), static_cast<QWidget*>(tiles[i]->detailLabel())}) {
      const QPoint at = line->mapTo(tiles[i], line->rect().center());
      EXPECT_EQ(tiles[i]->childAt(at), nullptr);
    }
  }
  // At least one line is cut in the narrow rail: its text is still in the tooltip.
  const bool anyCut = std::any_of(tiles.begin(), tiles.end(), [](AlertTile* tile) {
    return tile->titleLabel()->isElided() || tile->detailLabel()->isElided();
  });
  EXPECT_TRUE(anyCut);

  // A right-click on the title line opens the alert table's menu for that alert.
  QApplication::clipboard()->clear();
  QWidget* title = tiles[1]->titleLabel();
  const QPoint at = title->rect().center();
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, title->mapToGlobal(at));
  QApplication::sendEvent(title, &event);
  QMenu* menu = zorvane::testing::waitForPopupMenu();
  ASSERT_NE(menu, nullptr);
  QStringList texts;
  for (QAction* action : menu->actions()) texts << action->text();
  EXPECT_EQ(texts, (QStringList{QStringLiteral("复制此行"), QStringLiteral("复制全部"),
                                QStringLiteral("导出CSV…"), QStringLiteral("导出Excel…")}));
  menu->actions().at(0)->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(),
            QStringLiteral("提醒\t时间\t详情\n") + table.rows[1].join(QLatin1Char('\t')) + QLatin1Char('\n'));
  menu->close();
}

// A right-click on a watchlist or position row of the rail offers "添加提醒…" for its stock, with
// the pool's price (0 outside the pool).
TEST(LeftRailRows, RightClickOffersARuleForTheStock) {
  snapshot::DashboardSnapshot snapshot = baseSnapshot();
  snapshot.shadowRows = {shadowRow("600001", "甲", 90, 9.5)};
  snapshot.positions = {holding("600001", "甲", 10), holding("000002", "乙", 5)};
  store::AppAccount account = snapshot.settings.activeAccount();
  account.watchlist = {{.code = "600001", .name = "甲", .note = {}}};
  snapshot.settings = snapshot.settings.replaceAccount(account);

  std::vector<std::string> offered;
  screens::PageActions actions;
  actions.addAlertRule = [&](const QString& code, const QString& name, double price) {
    offered.push_back(code.toStdString() + " " + name.toStdString() + " " + std::to_string(price));
  };
  LeftRail rail(actions);
  rail.resize(LeftRail::kWidth, 900);
  rail.setSnapshot(share(snapshot));
  rail.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&rail));

  std::vector<QWidget*> rows;
  for (WatchRow* row : rail.content()->findChildren<WatchRow*>()) rows.push_back(row);
  for (HoldingRowTile* tile : rail.content()->findChildren<HoldingRowTile*>()) rows.push_back(tile);
  ASSERT_EQ(rows.size(), 3u);
  for (QWidget* row : rows) {
    const QPoint at(10, row->height() / 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, row->mapToGlobal(at));
    QApplication::sendEvent(row, &event);
    QMenu* menu = zorvane::testing::waitForPopupMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("添加提醒…"));
    menu->actions()[0]->trigger();
    menu->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == nullptr; }, 5000));
  }
  EXPECT_EQ(offered, (std::vector<std::string>{"600001 甲 9.500000", "600001 甲 9.500000", "000002 乙 0.000000"}));
}

}  // namespace
}  // namespace zorvane::screens
