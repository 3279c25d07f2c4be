// The copy menu of the tables, driven by mouse events: right-click a row or the heading, pick an
// entry, read the clipboard or the written file.

#include "screens/alerts/sell_advice_panel.h"
#include "screens/alerts/sell_advice_tile.h"
#include "screens/kit/notice_toast.h"
#include "screens/pool/shadow_only_data_row.h"
#include "screens/pool/shadow_only_panel.h"
#include "screens/pool/shadow_pool_page.h"
#include "screens/report_snapshots.h"
#include "screens/stock_detail/stock_detail_dialog.h"
#include "screens/table/painted_row_list.h"
#include "screens/table/table_copy_menu.h"
#include "screens/table/table_header.h"
#include "support/popup_menu.h"
#include "support/workbook_reader.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace zorvane::screens {
namespace {

using namespace testing;

snapshot::DashboardSnapshot adviceSnapshot() {
  snapshot::DashboardSnapshot snapshot = baseSnapshot();
  // The name holds a comma and quotes, and the second position's name a line break, so quoting in
  // copied and exported text is exercised.
  snapshot.shadowRows = {shadowRow("600001", "甲, \"一\"", 90, 10.5, 10, 11, 9)};
  // Two positions give the two advice rows asserted below.
  snapshot.positions = {holding("600001", "甲, \"一\"", 10), holding("000002", "乙\n二", 5)};
  return snapshot;
}

class TableCopyMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    new QVBoxLayout(&window);
    // The toast is parented to the window; its text is the notice each action leaves.
    notice = new screens::NoticeToast(&window);
    window.resize(1100, 820);
    // Cleared so text from an earlier test cannot satisfy a clipboard check.
    QApplication::clipboard()->clear();
  }
  void TearDown() override {
    // The file chooser is a static hook; resetting it keeps a test's stub from reaching later
    // tests.
    table::TableCopyMenu::setFileChooser({});
    // A menu left open by a failed test is closed so it doesn't catch the next test's input.
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  }

  void showWindow() {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }

  // Right-clicks `target` at `pos` and returns the menu that opened (null when none did).
  QMenu* rightClick(QWidget* target, QPoint pos) {
    // What the window system layer sends after a right press; QTest's own mouse events go to
    // the widget directly and make none.
    QTest::mousePress(target, Qt::RightButton, {}, pos);
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, target->mapToGlobal(pos));
    QApplication::sendEvent(target, &event);
    QTest::mouseRelease(target, Qt::RightButton, {}, pos);
    // Null when no popup opened in time.
    return zorvane::testing::waitForPopupMenu();
  }

  static QStringList entries(QMenu* menu) {
    QStringList texts;
    for (QAction* action : menu->actions()) texts << action->text();
    return texts;
  }

  static void choose(QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions()) {
      if (action->text() == text) {
        // The entry is clicked at its centre, as a user would pick it.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        return;
      }
    }
    ADD_FAILURE() << "no entry " << text.toStdString();
  }

  QWidget window;
  screens::NoticeToast* notice = nullptr;
};

TEST_F(TableCopyMenuTest, RowAndHeadingMenusCopyTabSeparatedTexts) {
  auto* panel = new SellAdvicePanel;
  window.layout()->addWidget(panel);
  const auto snapshot = share(adviceSnapshot());
  panel->setSnapshot(snapshot);
  showWindow();
  const table::TableText expected = SellAdviceTile::tableText(*snapshot);
  ASSERT_EQ(expected.rows.size(), 2u);

  table::PaintedRowList* list = panel->list();
  // Row 1 is the second advice row, the one with the line break in its name.
  QMenu* menu = rightClick(list->viewport(), list->rowRect(1).center());
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(entries(menu), (QStringList{QStringLiteral("复制此行"), QStringLiteral("复制全部"),
                                        QStringLiteral("导出CSV…"),
                                        QStringLiteral("导出Excel…")}));
  choose(menu, QStringLiteral("复制此行"));
  // The heading line, then the second row: its name holds a line break, so it is quoted.
  EXPECT_EQ(QApplication::clipboard()->text(),
            QStringLiteral("股票\t代码\t现价\t成本\t盈亏\t动作\t原因\n\"乙\n二\"\t000002\t") +
                expected.rows[1].mid(2).join(QLatin1Char('\t')) + QLatin1Char('\n'));
  EXPECT_EQ(notice->text(), QStringLiteral("已复制此行"));

  // The heading has no "复制此行".
  auto* header = panel->findChild<table::TableHeader*>();
  // The heading's menu is opened at its centre.
  menu = rightClick(header, header->rect().center());
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(entries(menu), (QStringList{QStringLiteral("复制全部"), QStringLiteral("导出CSV…"),
                                        QStringLiteral("导出Excel…")}));
  choose(menu, QStringLiteral("复制全部"));
  EXPECT_EQ(QApplication::clipboard()->text(), expected.tabText());
  EXPECT_EQ(notice->text(), QStringLiteral("已复制 2 行"));

  // Below the last row: the whole table only.
  menu = rightClick(list->viewport(), QPoint(40, list->viewport()->height() - 4));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(entries(menu), (QStringList{QStringLiteral("复制全部"), QStringLiteral("导出CSV…"),
                                        QStringLiteral("导出Excel…")}));
  menu->close();
}

TEST_F(TableCopyMenuTest, RightClickKeepsTheRowsClickActionAndCopiesTheShownRows) {
  screens::PageActions actions;
  auto* page = new ShadowPoolPage(actions);
  window.layout()->addWidget(page);
  snapshot::DashboardSnapshot snapshot = baseSnapshot();
  snapshot.shadowRows = numberedPool(30);
  page->setSnapshot(share(snapshot));
  page->setSearchText(QStringLiteral("60001"));  // pool positions 10..19 (codes 600010..600019)
  showWindow();
  table::PaintedRowList* list = page->list();
  // The search leaves 10 of the 30 rows.
  ASSERT_EQ(list->rowCount(), 10);

  QMenu* menu = rightClick(list->viewport(), list->rowRect(1).center());
  ASSERT_NE(menu, nullptr);
  // A right-click must not open the detail dialog a left click would.
  EXPECT_TRUE(window.findChildren<StockDetailDialog*>().isEmpty());
  choose(menu, QStringLiteral("复制此行"));
  // The second shown row is pool position 11, code 600011, and its first cell reads 12.
  EXPECT_TRUE(QApplication::clipboard()->text().endsWith(
      QStringLiteral("\n12\t股票11\t600011\t89.89\t10.00\t0.00%\t10.00\t11.00\t9.00\t买点内\n")))
      << QApplication::clipboard()->text().toStdString();
  EXPECT_TRUE(window.findChildren<StockDetailDialog*>().isEmpty());

  // The left click still opens the detail dialog.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->rowRect(1).center());
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return !window.findChildren<StockDetailDialog*>().isEmpty(); }, 2000));
}

TEST_F(TableCopyMenuTest, DashboardRowsOfWidgetsHaveTheSameMenu) {
  screens::PageActions actions;
  auto* panel = new ShadowOnlyPanel(actions);
  window.layout()->addWidget(panel);
  snapshot::DashboardSnapshot snapshot = baseSnapshot();
  // Twelve rows in the pool, but the panel shows only ten.
  snapshot.shadowRows = numberedPool(12);
  const auto shared = share(snapshot);
  panel->setSnapshot(shared);
  showWindow();
  ASSERT_EQ(panel->rows().size(), 10u);

  QMenu* menu = rightClick(panel->rows()[2], panel->rows()[2]->rect().center());
  ASSERT_NE(menu, nullptr);
  choose(menu, QStringLiteral("复制此行"));
  // The expected text is the heading plus row index 2 of the snapshot.
  EXPECT_EQ(QApplication::clipboard()->text(), ShadowOnlyDataRow::tableText(*shared, {2}).tabText());

  auto* header = panel->findChild<table::TableHeader*>();
  menu = rightClick(header, header->rect().center());
  ASSERT_NE(menu, nullptr);
  choose(menu, QStringLiteral("复制全部"));
  const QString all = QApplication::clipboard()->text();
  // Every line ends with a line break, so 11 = 1 heading + 10 rows.
  EXPECT_EQ(all.count(QLatin1Char('\n')), 11);  // heading and the ten shown rows
  EXPECT_EQ(all, ShadowOnlyDataRow::tableText(*shared, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}).tabText());
}

TEST_F(TableCopyMenuTest, ExportWritesTheCsvFileOrReportsWhyNot) {
  auto* panel = new SellAdvicePanel;
  window.layout()->addWidget(panel);
  const auto snapshot = share(adviceSnapshot());
  panel->setSnapshot(snapshot);
  showWindow();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());

  QString suggested;
  const QString target = dir.filePath(QStringLiteral("导出/卖出.csv"));
  // The chooser stub skips a real dialog, keeps the suggested path and returns a file in a
  // subfolder that does not exist yet; reading it back shows the export created the folder.
  table::TableCopyMenu::setFileChooser([&](QWidget*, const QString& path) {
    suggested = path;
    return target;
  });
  QMenu* menu = rightClick(panel->list()->viewport(), panel->list()->rowRect(0).center());
  ASSERT_NE(menu, nullptr);
  choose(menu, QStringLiteral("导出CSV…"));
  // The suggested file name comes from the table: sell-advice.csv.
  EXPECT_TRUE(suggested.endsWith(QStringLiteral("/sell-advice.csv"))) << suggested.toStdString();
  // The export may finish after the click, so the notice is polled.
  ASSERT_TRUE(QTest::qWaitFor([&] { return notice->text().startsWith(QStringLiteral("已导出")); }, 5000))
      << notice->text().toStdString();
  QFile file(target);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), SellAdviceTile::tableText(*snapshot).csv());
  // The next CSV dialog starts in the folder just chosen.
  EXPECT_EQ(table::TableCopyMenu::suggestedPath(QStringLiteral("csv"), QStringLiteral("alerts")),
            dir.filePath(QStringLiteral("导出/alerts.csv")));

  // A folder in the way: the write fails and the notice gives the reason.
  const QString blocked = dir.filePath(QStringLiteral("folder.csv"));
  // A folder with the chosen name makes opening the file for writing fail.
  ASSERT_TRUE(QDir().mkpath(blocked));
  table::TableCopyMenu::setFileChooser([&](QWidget*, const QString&) { return blocked; });
  menu = rightClick(panel->findChild<table::TableHeader*>(), QPoint(20, 10));
  ASSERT_NE(menu, nullptr);
  choose(menu, QStringLiteral("导出CSV…"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return notice->text().startsWith(QStringLiteral("导出CSV失败：")); }, 5000))
      << notice->text().toStdString();
  // Something follows the prefix: the reason for the failure.
  EXPECT_GT(notice->text().size(), QStringLiteral("导出CSV失败：").size());

  // A cancelled choice writes nothing and says nothing.
  const QString before = notice->text();
  // An empty path is how the chooser reports a cancelled choice.
  table::TableCopyMenu::setFileChooser([](QWidget*, const QString&) { return QString(); });
  menu = rightClick(panel->findChild<table::TableHeader*>(), QPoint(20, 10));
  ASSERT_NE(menu, nullptr);
  choose(menu, QStringLiteral("导出CSV…"));
  // The entry runs when chosen; anything it queued has run by the time this zero-time call does.
  bool drained = false;
  // Queued after anything the entry posted, so its running means they have run too.
  QTimer::singleShot(0, [&] { drained = true; });
  ASSERT_TRUE(QTest::qWaitFor([&] { return drained; }, 10000));
  EXPECT_EQ(notice->text(), before);
}

TEST_F(TableCopyMenuTest, ExcelExportWritesTheShownRowsAsAWorkbook) {
  auto* panel = new SellAdvicePanel;
  window.layout()->addWidget(panel);
  const auto snapshot = share(adviceSnapshot());
  panel->setSnapshot(snapshot);
  showWindow();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QString suggested;
  const QString target = dir.filePath(QStringLiteral("卖出.xlsx"));
  table::TableCopyMenu::setFileChooser([&](QWidget*, const QString& path) {
    suggested = path;
    return target;
  });
  // Sorted by 盈亏: the workbook holds the rows in the shown order.
  panel->setSort({3, false});
  QMenu* menu = rightClick(panel->list()->viewport(), panel->list()->rowRect(0).center());
  ASSERT_NE(menu, nullptr);
  choose(menu, QStringLiteral("导出Excel…"));
  EXPECT_TRUE(suggested.endsWith(QStringLiteral("/sell-advice.xlsx"))) << suggested.toStdString();
  ASSERT_TRUE(QTest::qWaitFor([&] { return notice->text().startsWith(QStringLiteral("已导出")); }, 10000))
      << notice->text().toStdString();
  const nlohmann::json book = zorvane::testing::readWorkbook(target.toStdString());
  // The reader reports a failure through an "error" key.
  ASSERT_FALSE(book.contains("error")) << book.dump();
  EXPECT_EQ(book["title"], "持仓卖出策略");
  // Row 0 of the workbook is the heading, hence one more row than the panel shows.
  ASSERT_EQ(book["rows"].size(), panel->rows().size() + 1);
  for (std::size_t i = 0; i < panel->rows().size(); ++i) {
    // Column 1 of each data row holds the code.
    EXPECT_EQ(book["rows"][i + 1][1]["v"], panel->rows()[i].code);
  }
}

}  // namespace
}  // namespace zorvane::screens
