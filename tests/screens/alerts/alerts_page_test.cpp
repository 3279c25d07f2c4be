#include "screens/alerts/alert_tile.h"
#include "screens/alerts/alerts_page.h"
#include "screens/alerts/holding_risk_row.h"
#include "screens/alerts/sell_advice_panel.h"
#include "screens/desktop/exact_desktop_dashboard.h"
#include "screens/kit/elided_label.h"
#include "screens/kit/palette.h"
#include "screens/report_snapshots.h"
#include "screens/table/painted_row_list.h"
#include "support/popup_menu.h"
#include "support/wheel_turn.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QMenu>
#include <QTest>

namespace zorvane::screens {
namespace {

using namespace testing;

TEST(AlertsPage, EveryPositionRowOpensTheEditAndDeleteMenu) {
  std::vector<std::string> edited, deleted;
  screens::PageActions actions;
  actions.editHolding = [&](const store::HoldingRow& row) { edited.push_back(row.code); };
  actions.deleteHolding = [&](const store::HoldingRow& row) { deleted.push_back(row.code); };
  QWidget window;
  window.resize(1300, 1500);
  auto* page = new AlertsPage(actions, &window);
  page->resize(1200, page->height());
  snapshot::DashboardSnapshot snapshot = baseSnapshot();
  for (int i = 0; i < 6; ++i) {  // more than the rail's three
    snapshot.positions.push_back(holding(std::to_string(600000 + i), "股" + std::to_string(i), 10));
  }
  page->setSnapshot(share(snapshot));
  window.show();

  // A click on the fifth row opens the menu for that position.
  table::PaintedRowList* list = page->riskList();
  const QRect fifth = list->visualRect(list->model()->index(4, 0));
  ASSERT_TRUE(fifth.isValid());
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, fifth.center());
  ASSERT_NE(page->riskMenu(), nullptr);
  const QList<QAction*> entries = page->riskMenu()->actions();
  ASSERT_EQ(entries.size(), 2);
  EXPECT_EQ(entries[0]->text(), QStringLiteral("编辑"));
  EXPECT_EQ(entries[1]->text(), QStringLiteral("删除"));
  entries[0]->trigger();
  EXPECT_EQ(edited, std::vector<std::string>{"600004"});

  page->openRiskMenu(5);
  ASSERT_NE(page->riskMenu(), nullptr);
  page->riskMenu()->actions()[1]->trigger();
  EXPECT_EQ(deleted, std::vector<std::string>{"600005"});
}

// The keyboard reaches the positions too: Enter opens a row's 编辑 / 删除 menu, the menu key the
// same actions above the copy entries.
TEST(AlertsPage, PositionRowsOpenTheirMenuByKeyboard) {
  std::vector<std::string> edited;
  screens::PageActions actions;
  actions.editHolding = [&](const store::HoldingRow& row) { edited.push_back(row.code); };
  QWidget window;
  window.resize(1300, 1500);
  auto* page = new AlertsPage(actions, &window);
  page->resize(1200, 1400);
  snapshot::DashboardSnapshot snapshot = baseSnapshot();
  for (int i = 0; i < 6; ++i) {
    snapshot.positions.push_back(holding(std::to_string(600000 + i), "股" + std::to_string(i), 10));
  }
  page->setSnapshot(share(snapshot));
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 5000));

  table::PaintedRowList* list = page->riskList();
  list->setFocus(Qt::TabFocusReason);
  for (int i = 0; i < 3; ++i) QTest::keyClick(list, Qt::Key_Down);
  ASSERT_EQ(list->currentRow(), 3);
  QTest::keyClick(list, Qt::Key_Return);
  ASSERT_NE(page->riskMenu(), nullptr);
  page->riskMenu()->actions()[0]->trigger();
  EXPECT_EQ(edited, std::vector<std::string>{"600003"});
  page->riskMenu()->close();

  QTest::keyClick(list, Qt::Key_Menu);
  QMenu* menu = zorvane::testing::waitForPopupMenu();
  ASSERT_NE(menu, nullptr);
  QStringList texts;
  for (QAction* action : menu->actions()) texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
  EXPECT_EQ(texts, (QStringList{QStringLiteral("编辑"), QStringLiteral("删除"), QStringLiteral("添加提醒…"),
                                QStringLiteral("-"),
                                QStringLiteral("复制此行"), QStringLiteral("复制全部"),
                                QStringLiteral("导出CSV…"), QStringLiteral("导出Excel…")}));
  menu->actions()[0]->trigger();
  EXPECT_EQ(edited, (std::vector<std::string>{"600003", "600003"}));
  menu->close();
}

// `count` positions under their stop: as many alerts, sell advice rows and risk rows.
snapshot::DashboardSnapshot alertingPositions(int count) {
  snapshot::DashboardSnapshot snapshot = baseSnapshot();
  for (int i = 0; i < count; ++i) {
    const std::string code = std::to_string(600000 + i);
    snapshot.shadowRows.push_back(shadowRow(code, "股" + std::to_string(i), 90 - i, 9.0));
    store::HoldingRow row = holding(code, "股" + std::to_string(i), 10);
    row.hardStop = 9.5;
    snapshot.positions.push_back(row);
  }
  return snapshot;
}

// The lists on the alerts page show every row: where they need more than the window's height
// the page scrolls (the lists do not), and where they need less they share the height there is
// instead of leaving it empty. A list that cannot scroll passes the wheel on to the page.
TEST(AlertsPage, ListsShowEveryRowAndTakeTheHeightThePageHas) {
  struct Case {
    const char* name;
    int rows;
    QSize body;  // the window's body under the top bar
    bool pageScrolls;
  };
  const Case cases[] = {
      {"nine alerts at 1280 x 800", 9, {1280, 700}, true},
      {"nine alerts at 1920 x 1080", 9, {1920, 980}, true},
      // The page holds four panels ("我的提醒" among them), so two alerts leave room to share
      // from a body of 1140 high.
      {"two alerts, 1920 x 1140 body", 2, {1920, 1140}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    screens::PageActions actions;
    ExactDesktopDashboard body(actions);
    body.resize(c.body);
    body.setSnapshot(share(alertingPositions(c.rows)));
    body.setPage(AppPage::alerts);
    body.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&body));
    auto* page = dynamic_cast<AlertsPage*>(body.pageWidget(AppPage::alerts));
    ASSERT_NE(page, nullptr);
    QApplication::processEvents();

    // Every alert tile lies whole inside the alert area, which lies whole inside the page.
    ASSERT_EQ(page->alertTileCount(), c.rows);
    const QList<AlertTile*> tiles = page->alertsArea()->findChildren<AlertTile*>();
    ASSERT_EQ(tiles.size(), c.rows);
    for (AlertTile* tile : tiles) {
      EXPECT_TRUE(page->alertsArea()->rect().contains(tile->geometry()));
    }
    EXPECT_TRUE(page->rect().contains(QRect(page->alertsArea()->mapTo(page, QPoint(0, 0)),
                                            page->alertsArea()->size())));
    // Not squeezed: the area keeps its margins round the tiles.
    EXPECT_GE(page->alertsArea()->height(), page->alertsArea()->sizeHint().height());
    // The lists hold all their rows without a scroll of their own.
    for (table::PaintedRowList* list : {page->sellAdvice()->list(), page->riskList()}) {
      ASSERT_EQ(list->rowCount(), c.rows);
      EXPECT_EQ(list->verticalScrollBar()->maximum(), 0);
      EXPECT_TRUE(list->viewport()->rect().contains(list->rowRect(c.rows - 1)));
    }

    auto* scroll = qobject_cast<QScrollArea*>(body.findChild<QStackedWidget*>()->currentWidget());
    ASSERT_NE(scroll, nullptr);
    const int reach = scroll->verticalScrollBar()->maximum();
    EXPECT_EQ(reach > 0, c.pageScrolls) << reach;
    if (!c.pageScrolls) {
      // No empty half: the page reaches down to the area's bottom margin.
      const QPoint bottom = page->mapTo(scroll->viewport(), QPoint(0, page->height()));
      EXPECT_GE(bottom.y(), scroll->viewport()->height() - 40);
    } else {
      // A wheel turn over a list that cannot scroll any further scrolls the page.
      zorvane::testing::turnWheel(page->riskList()->viewport(), -120);
      EXPECT_GT(scroll->verticalScrollBar()->value(), 0);
    }
  }
}

TEST(AlertsPage, EmptyProjectShowsTheEmptyStates) {
  AlertsPage page{screens::PageActions{}};
  snapshot::DashboardSnapshot snapshot = baseSnapshot();
  snapshot.generatedAt = "-";
  snapshot.formalGeneratedAt = "-";
  page.setSnapshot(share(snapshot));
  EXPECT_EQ(page.alertsCaption()->text(), QStringLiteral("当前 0 条 · -"));
  EXPECT_EQ(page.alertTileCount(), 0);
  EXPECT_FALSE(page.alertsEmpty()->isHidden());
  EXPECT_EQ(page.alertsEmpty()->text(), QStringLiteral("暂无提醒"));
  EXPECT_EQ(page.sellAdvice()->caption()->text(), QStringLiteral("0 只持仓 · 稳健模式"));
  EXPECT_EQ(page.sellAdvice()->list()->rowCount(), 0);
  EXPECT_EQ(page.riskCaption()->text(), QStringLiteral("持仓 0 只"));
  EXPECT_EQ(page.riskList()->rowCount(), 0);
}

TEST(AlertsPage, ClosedPositionsAreListedInTheRiskTableOnly) {
  AlertsPage page{screens::PageActions{}};
  snapshot::DashboardSnapshot snapshot = baseSnapshot();
  snapshot.settings.config.riskStyle = "进取";
  snapshot.positions = {holding("600000", "A", 10, "CLOSED"), holding("600001", "B", 10, "closed")};
  page.setSnapshot(share(snapshot));
  EXPECT_EQ(page.sellAdvice()->caption()->text(), QStringLiteral("0 只持仓 · 进取模式"));
  EXPECT_EQ(page.riskCaption()->text(), QStringLiteral("持仓 2 只"));
  EXPECT_EQ(page.riskList()->rowCount(), 2);
  EXPECT_EQ(HoldingRiskRow::noteText(snapshot.positions[0]), QStringLiteral("已卖出"));
  store::HoldingRow noted = snapshot.positions[0];
  noted.note = "止盈后离场";
  EXPECT_EQ(HoldingRiskRow::noteText(noted), QStringLiteral("止盈后离场"));
  EXPECT_EQ(HoldingRiskRow::noteText(holding("1", "x", 1)), QStringLiteral("持有"));
}

TEST(AlertsPage, PositionsPairWithTheLastPoolRowOfTheirCode) {
  snapshot::DashboardSnapshot snapshot = baseSnapshot();
  snapshot.shadowRows = {shadowRow("600000", "A", 9, 10.0, 10.0), shadowRow("600001", "B", 8, 0, 10.0),
                         shadowRow("600000", "A2", 7, 9.0, 10.0, 0, 9.5)};
  snapshot.positions = {holding("600000", "A", 9.8), holding("600001", "B", 10),
                        holding("999999", "Z", 1, "CLOSED")};
  const auto paired = AlertsPage::pairedShadowRows(snapshot);
  ASSERT_EQ(paired.size(), 3u);
  EXPECT_EQ(paired[0], &snapshot.shadowRows[2]);
  EXPECT_EQ(paired[1], &snapshot.shadowRows[1]);
  EXPECT_EQ(paired[2], nullptr);

  EXPECT_EQ(HoldingRiskRow::shadowState(paired[0]),
            std::make_pair(QStringLiteral("已失效"), Palette::green()));
  EXPECT_EQ(HoldingRiskRow::shadowState(paired[1]),  // price 0
            std::make_pair(QStringLiteral("观察"), Palette::blue()));
  EXPECT_EQ(HoldingRiskRow::shadowState(nullptr),
            std::make_pair(QStringLiteral("未入影子池"), Palette::mutedGrey()));

  AlertsPage page{screens::PageActions{}};
  page.setSnapshot(share(snapshot));
  EXPECT_EQ(page.sellAdvice()->rows().size(), 2u);
  EXPECT_EQ(page.sellAdvice()->caption()->text(), QStringLiteral("2 只持仓 · 稳健模式"));
  EXPECT_GT(page.alertTileCount(), 0);
  EXPECT_TRUE(page.alertsEmpty()->isHidden());
  EXPECT_TRUE(page.alertsCaption()->text().startsWith(
      QStringLiteral("当前 %1 条 · 2026-05-08 14:03").arg(page.alertTileCount())));
}

}  // namespace
}  // namespace zorvane::screens
