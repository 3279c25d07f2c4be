/*
 * Tests the alert rules list. AlertRuleTable::tableText turns a snapshot's rules into a title,
 * headings and rows of text. AlertRulesPanel shows those rows, re-sorts them on header clicks and
 * calls PageActions to edit, delete or toggle from keys and the context menu. The shared snapshot
 * pairs four rules with two quoted codes, so its rows cover the fired, waiting, disabled and
 * unquoted states.
 */
#include "screens/alerts/alert_rule_table.h"
#include "screens/alerts/alert_rules_panel.h"
#include "screens/alerts/alerts_page.h"
#include "screens/report_snapshots.h"
#include "screens/table/painted_row_list.h"
#include "screens/table/table_header.h"
#include "store/text_formats.h"
#include "support/local_time.h"
#include "support/popup_menu.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QTest>

namespace zorvane::screens {
namespace {

using namespace testing;

// Only id, code, kind and threshold are set; every other rule field keeps its default.
store::AlertRule _rule(std::string id, std::string code, store::AlertRuleKind kind, double threshold) {
  store::AlertRule rule;
  rule.id = std::move(id);
  rule.code = std::move(code);
  rule.kind = kind;
  rule.threshold = threshold;
  return rule;
}

// Loaded at 2026-05-08 14:30: 600519 at 20.00 (+3.10%), 000858 at 9.00 (-1.00%); four rules.
snapshot::DashboardSnapshot _rulesSnapshot() {
  snapshot::DashboardSnapshot snapshot = baseSnapshot();
  // The load time is fixed so the "today" state can be checked. r1 fired earlier that same day, so
  // its status shows only the time, while the last column shows the full date.
  snapshot.loadedAt = zorvane::testing::localTime(2026, 5, 8, 14, 30);
  snapshot.shadowRows = {shadowRow("600519", "贵州茅台", 90, 20), shadowRow("000858", "五粮液", 80, 9)};
  snapshot.shadowRows[0].pctChange = 3.1;
  snapshot.shadowRows[1].pctChange = -1;
  // The threshold 19.50 lies under the quoted 20.00, so this rule counts as satisfied in the
  // caption.
  store::AlertRule fired = _rule("r1", "600519", store::AlertRuleKind::priceAbove, 19.5);
  fired.lastFiredAt = store::isoTimeText(zorvane::testing::localTime(2026, 5, 8, 10, 3, 12));
  fired.note = "突破";
  store::AlertRule waiting = _rule("r2", "000858", store::AlertRuleKind::changeBelow, 5);
  waiting.expires = "2026-06-30";
  store::AlertRule off = _rule("r3", "600519", store::AlertRuleKind::changeAbove, 3);
  off.enabled = false;
  snapshot.alertRules.rules = {fired, waiting, off, _rule("r4", "300750", store::AlertRuleKind::priceBelow, 150)};
  return snapshot;
}

TEST(AlertRulesPanel, OneRowPerRuleWithItsState) {
  const table::TableText text = AlertRuleTable::tableText(_rulesSnapshot());
  EXPECT_EQ(text.title, QStringLiteral("我的提醒"));
  EXPECT_EQ(text.headings, (QStringList{"代码", "名称", "条件", "现价", "涨跌幅", "状态", "到期", "备注", "上次触发"}));
  ASSERT_EQ(text.rows.size(), 4u);
  // A change rule formats its threshold as a percent and a price rule as a two-decimal price. An
  // unset note is an empty string, while expiry and last firing fall back to "-".
  EXPECT_EQ(text.rows[0], (QStringList{"600519", "贵州茅台", "价格上穿 19.50", "20.00", "+3.10%", "今日已触发 10:03",
                                       "-", "突破", "2026-05-08 10:03"}));
  EXPECT_EQ(text.rows[1], (QStringList{"000858", "五粮液", "跌幅达到 5.00%", "9.00", "-1.00%", "未触发",
                                       "2026-06-30", "", "-"}));
  EXPECT_EQ(text.rows[2][5], QStringLiteral("已停用"));
  // No shadow row carries r4's code, so its name, price and change are "-" and its status is no
  // quote.
  EXPECT_EQ(text.rows[3], (QStringList{"300750", "-", "价格下穿 150.00", "-", "-", "无行情", "-", "", "-"}));

  AlertRulesPanel panel({});
  panel.setSnapshot(share(_rulesSnapshot()));
  EXPECT_EQ(panel.list()->rowCount(), 4);
  EXPECT_EQ(AlertRulesPanel::captionText(panel.rows()), QStringLiteral("当前 4 条 · 已满足 1 条"));
  // The headings sort: 现价 from high to low, then from low to high; no quote stays last.
  panel.header()->clickColumn(3);
  EXPECT_EQ(panel.rows().front().rule.id, "r1");
  EXPECT_EQ(panel.rows().back().rule.id, "r4");
  panel.header()->clickColumn(3);
  EXPECT_EQ(panel.rows().front().rule.id, "r2");
  EXPECT_EQ(panel.rows().back().rule.id, "r4");

  // A snapshot without rules empties the list.
  panel.setSnapshot(share(baseSnapshot()));
  EXPECT_EQ(panel.list()->rowCount(), 0);
}

// The menu and the keys act on the row as shown: edit, delete, switch.
TEST(AlertRulesPanel, MenuAndKeysChangeTheCurrentRule) {
  std::vector<std::string> calls;
  PageActions actions;
  actions.editAlertRule = [&](const store::AlertRule& rule) { calls.push_back("edit " + rule.id); };
  actions.deleteAlertRule = [&](const store::AlertRule& rule) { calls.push_back("delete " + rule.id); };
  actions.toggleAlertRule = [&](const store::AlertRule& rule) {
    calls.push_back((rule.enabled ? "off " : "on ") + rule.id);
  };
  QWidget window;
  window.resize(1300, 900);
  auto* page = new AlertsPage(actions, &window);
  page->resize(1200, 1600);
  page->setSnapshot(share(_rulesSnapshot()));
  window.show();
  window.activateWindow();
  // Key clicks reach the list only once the window is active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 5000));

  table::PaintedRowList* list = page->alertRules()->list();
  list->setFocus(Qt::TabFocusReason);
  // The focus makes the first row current.
  QTest::keyClick(list, Qt::Key_Down);
  ASSERT_EQ(list->currentRow(), 1);
  // r2 is enabled, so Space reports "off". Return edits and Delete deletes the same current row.
  QTest::keyClick(list, Qt::Key_Return);
  QTest::keyClick(list, Qt::Key_Space);
  QTest::keyClick(list, Qt::Key_Delete);
  EXPECT_EQ(calls, (std::vector<std::string>{"edit r2", "off r2", "delete r2"}));

  calls.clear();
  // Down again lands on r3, which is disabled. The menu's third entry therefore offers enabling,
  // and triggering it reports "on r3".
  QTest::keyClick(list, Qt::Key_Down);
  QTest::keyClick(list, Qt::Key_Menu);
  QMenu* menu = zorvane::testing::waitForPopupMenu();
  ASSERT_NE(menu, nullptr);
  QStringList texts;
  // Separators are recorded as "-" so the expected list also fixes where the separator sits.
  for (QAction* action : menu->actions()) texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
  EXPECT_EQ(texts, (QStringList{"编辑提醒…", "删除提醒", "启用提醒", "-", "复制此行", "复制全部", "导出CSV…",
                                "导出Excel…"}));
  menu->actions()[2]->trigger();
  menu->close();
  EXPECT_EQ(calls, (std::vector<std::string>{"on r3"}));
}

}  // namespace
}  // namespace zorvane::screens
