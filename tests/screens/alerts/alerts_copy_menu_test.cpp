// The alert list (持仓提醒) has the copy menu of every other table: on an alert "复制此行",
// anywhere on the list "复制全部" and "导出CSV…".

#include "screens/alerts/alert_table.h"
#include "screens/alerts/alert_tile.h"
#include "screens/alerts/alerts_page.h"
#include "screens/kit/notice_toast.h"
#include "screens/page/page_actions.h"
#include "screens/report_snapshots.h"
#include "support/popup_menu.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace zorvane::screens {
namespace {

using namespace testing;

// Separators would add an empty text; the expected lists below have none.
QStringList _entries(QMenu* menu) {
  QStringList texts;
  for (QAction* action : menu->actions()) texts << action->text();
  return texts;
}

// Right-clicks `target` at `pos` as the window system does, and returns the menu that opened.
QMenu* _rightClick(QWidget* target, QPoint pos) {
  // The event carries both the local point and its global position. sendEvent delivers it at once,
  // and waitForPopupMenu then fetches the menu it opened.
  QContextMenuEvent event(QContextMenuEvent::Mouse, pos, target->mapToGlobal(pos));
  QApplication::sendEvent(target, &event);
  return zorvane::testing::waitForPopupMenu();
}

TEST(AlertsCopyMenu, TheAlertListHasTheTablesCopyMenu) {
  QWidget window;
  // The layout makes window.layout() below non-null. The toast lives in the same window so the
  // copy notice can be read back.
  new QVBoxLayout(&window);
  auto* notice = new screens::NoticeToast(&window);
  screens::PageActions actions;
  auto* page = new AlertsPage(actions);
  window.layout()->addWidget(page);
  window.resize(1100, 900);
  snapshot::DashboardSnapshot snapshot = baseSnapshot();
  snapshot.shadowRows = {shadowRow("600001", "甲", 90, 9.0), shadowRow("000002", "乙", 80, 4.0)};
  store::HoldingRow first = holding("600001", "甲", 10);
  // Stops of 9.5 and 4.5 sit above the pool prices of 9.0 and 4.0. Both positions are under their
  // stop, which gives the two or more alert rows asserted below.
  first.hardStop = 9.5;
  store::HoldingRow second = holding("000002", "乙", 5);
  second.hardStop = 4.5;
  snapshot.positions = {first, second};
  const auto shared = share(snapshot);
  page->setSnapshot(shared);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // Clearing first keeps stale clipboard text from passing the copy checks.
  QApplication::clipboard()->clear();
  const table::TableText expected = AlertTable::tableText(*shared);
  ASSERT_GE(expected.rows.size(), 2u);
  ASSERT_EQ(page->alertTileCount(), static_cast<int>(expected.rows.size()));

  const QList<AlertTile*> tiles = page->alertsArea()->findChildren<AlertTile*>();
  ASSERT_GE(tiles.size(), 2);
  QMenu* menu = _rightClick(tiles[1], tiles[1]->rect().center());
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(_entries(menu), (QStringList{QStringLiteral("复制此行"), QStringLiteral("复制全部"),
                                         QStringLiteral("导出CSV…"), QStringLiteral("导出Excel…")}));
  menu->actions().at(0)->trigger();
  // A single-row copy is the heading line and then that row, tab-joined, each ending in a newline.
  EXPECT_EQ(QApplication::clipboard()->text(),
            QStringLiteral("提醒\t时间\t详情\n") + expected.rows[1].join(QLatin1Char('\t')) + QLatin1Char('\n'));
  EXPECT_EQ(notice->text(), QStringLiteral("已复制此行"));
  menu->close();

  // Below the last alert: the whole list only.
  QWidget* area = page->alertsArea();
  // Three pixels above the area's bottom lies below the last tile. No row is hit, so only the
  // whole-list entries appear.
  menu = _rightClick(area, QPoint(area->width() / 2, area->height() - 3));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(_entries(menu), (QStringList{QStringLiteral("复制全部"), QStringLiteral("导出CSV…"),
                                         QStringLiteral("导出Excel…")}));
  menu->actions().at(0)->trigger();
  // The whole-list copy equals tabText of the same table.
  EXPECT_EQ(QApplication::clipboard()->text(), expected.tabText());
  menu->close();
}

}  // namespace
}  // namespace zorvane::screens
