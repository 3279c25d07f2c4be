#include "screens/alerts/alerts_page.h"
#include "screens/alerts/holding_risk_row.h"
#include "screens/alerts/sell_advice_panel.h"
#include "screens/kit/elided_label.h"
#include "screens/kit/palette.h"
#include "screens/report_snapshots.h"
#include "screens/table/painted_row_list.h"

#include <gtest/gtest.h>

#include <QLabel>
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
