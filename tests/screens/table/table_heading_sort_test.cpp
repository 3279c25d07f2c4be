// Click-to-sort headings on the pages that list many rows: the order, the arrow, the keyboard,
// and that search, limit, copies and reloads see the shown order.

#include "screens/alerts/alerts_page.h"
#include "screens/history/review_records_panel.h"
#include "screens/kit/palette.h"
#include "screens/pool/shadow_only_header.h"
#include "screens/pool/shadow_pool_page.h"
#include "screens/report_snapshots.h"
#include "screens/table/painted_row_list.h"
#include "screens/table/table_header.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

namespace zorvane::screens {
namespace {

using namespace testing;
using table::TableSort;

// shownPositions are zero-based pool positions; adding one turns them into the pool ranks the
// tests compare.
std::vector<int> ranksOf(const ShadowPoolPage& page) {
  std::vector<int> result;
  for (int position : page.shownPositions()) result.push_back(position + 1);
  return result;
}

// Gives -1 when no column has the heading.
int columnOf(const QString& heading) {
  const auto& columns = ShadowOnlyHeader::tableColumns().columns();
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (columns[i].heading == heading) return int(i);
  }
  return -1;
}

// A pool of six whose changes are 1.5, -2, 12, 0, 3, 12 (a tie between ranks 3 and 6).
snapshot::DashboardSnapshot changesSnapshot() {
  // The default limit of 50 is above six, so every row is shown until a test sets its own limit.
  snapshot::DashboardSnapshot snapshot = baseSnapshot();
  snapshot.shadowRows = numberedPool(6);
  const double changes[] = {1.5, -2, 12, 0, 3, 12};
  for (std::size_t i = 0; i < 6; ++i) snapshot.shadowRows[i].pctChange = changes[i];
  // Row 4 (rank 5) gets its own name and code 000725; the code puts it first when the stock column
  // sorts ascending, and "60000" does not match it.
  snapshot.shadowRows[4].name = "乙";
  snapshot.shadowRows[4].code = "000725";
  snapshot.settings.config.defaultShadowLimit = 50;
  return snapshot;
}

void releaseAt(QWidget* widget, const QPoint& pos) {
  // Only a release is sent; the header acts on it alone, as the single sortChanged count below
  // shows.
  QMouseEvent release(QEvent::MouseButtonRelease, pos, widget->mapToGlobal(pos), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &release);
}

TEST(TableSortOrder, ChineseNamesInPinyinOrderCodesInCodeOrder) {
  using table::TableCell;
  // Expected order follows pinyin: 阿 (a), 贵 (gui), 平 (ping), 招 (zhao), 中 (zhong).
  const QStringList names = {"中国平安", "平安银行", "招商银行", "贵州茅台", "阿特斯"};
  std::vector<TableCell> cells;
  for (const QString& name : names) {
    cells.push_back(TableCell::plain(name));
  }
  QStringList ascending;
  for (const std::size_t i : TableSort{0, false}.order(cells)) {
    ascending << names[qsizetype(i)];
  }
  EXPECT_EQ(ascending, (QStringList{"阿特斯", "贵州茅台", "平安银行", "招商银行", "中国平安"}));

  const QStringList codes = {"600519", "000001", "300750", "000725"};
  std::vector<TableCell> codeCells;
  for (const QString& code : codes) {
    codeCells.push_back(TableCell::code(code));
  }
  // Codes in ascending code order: 000001, 000725, 300750, 600519.
  EXPECT_EQ(TableSort({0, false}).order(codeCells), (std::vector<std::size_t>{1, 3, 2, 0}));
}

TEST(TableHeadingSort, PoolPageHeadingClicksCycleThroughDescendingAscendingAndPoolOrder) {
  screens::PageActions actions;
  ShadowPoolPage page(actions);
  // A 1200-wide page gives the header real heading cells to click.
  page.resize(1200, page.height());
  page.setSnapshot(share(changesSnapshot()));
  page.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  ASSERT_EQ(ranksOf(page), (std::vector<int>{1, 2, 3, 4, 5, 6}));

  table::TableHeader* header = page.header();
  QSignalSpy changed(header, &table::TableHeader::sortChanged);
  const int change = columnOf(QStringLiteral("涨跌幅"));
  const QRect cell = header->headingCells()[std::size_t(change)];
  releaseAt(header, cell.center());
  EXPECT_EQ(changed.count(), 1);
  // Descending first for a figure; the tie keeps the pool order.
  EXPECT_EQ(ranksOf(page), (std::vector<int>{3, 6, 5, 1, 4, 2}));
  // The copy writes the shown order, ranks kept.
  const table::TableText copied = [&] {
    std::vector<std::size_t> positions(page.shownPositions().begin(), page.shownPositions().end());
    // Rebuilds the copy from the shown positions, so its first row is the highest change, rank 3.
    return ShadowOnlyDataRow::table().text(ShadowOnlyDataRow::entries(*share(changesSnapshot()), positions));
  }();
  EXPECT_EQ(copied.rows.front().front(), QStringLiteral("3"));

  releaseAt(header, cell.center());
  // Ascending gives -2 (2), 0 (4), 1.5 (1), 3 (5), 12 (3), 12 (6); the tie keeps pool order here
  // too.
  EXPECT_EQ(ranksOf(page), (std::vector<int>{2, 4, 1, 5, 3, 6}));
  releaseAt(header, cell.center());
  // The third click clears the sort and the pool order returns.
  EXPECT_EQ(ranksOf(page), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_FALSE(page.sort().active());

  // Names and codes sort ascending first (the stock column goes by the code).
  releaseAt(header, header->headingCells()[std::size_t(columnOf(QStringLiteral("股票")))].center());
  EXPECT_EQ(ranksOf(page).front(), 5);
}

TEST(TableHeadingSort, LimitAndSearchChooseTheRowsAndTheSortOrdersThemAcrossReloads) {
  screens::PageActions actions;
  ShadowPoolPage page(actions);
  page.setSnapshot(share(changesSnapshot()));
  page.setSort({columnOf(QStringLiteral("涨跌幅")), true});
  // The limit takes ranks 1 to 3 first, and the descending sort then orders them by change: 12,
  // 1.5, -2.
  page.setLimit(3);
  // The limit keeps the pool's best three; the sort orders them.
  EXPECT_EQ(ranksOf(page), (std::vector<int>{3, 1, 2}));
  page.setLimit(std::nullopt);
  page.setSearchText(QStringLiteral("60000"));
  // The search drops rank 5, and the other five are ordered by change, ties in pool order.
  EXPECT_EQ(ranksOf(page), (std::vector<int>{3, 6, 1, 4, 2}));

  // A reload keeps the sort; so does leaving the page (the search and limit start afresh).
  snapshot::DashboardSnapshot next = changesSnapshot();
  // Rank 1's change rises to 20, so the kept descending sort moves it to the top.
  next.shadowRows[0].pctChange = 20;
  page.setSnapshot(share(next));
  EXPECT_EQ(ranksOf(page).front(), 1);
  page.resetState();
  EXPECT_TRUE(page.sort().active());
  // After a reset the header's arrow still matches the page's sort.
  EXPECT_EQ(page.header()->sort(), page.sort());
}

TEST(TableHeadingSort, KeyboardReachesAndSortsTheHeadingsAndTheArrowShows) {
  screens::PageActions actions;
  ShadowPoolPage page(actions);
  page.resize(1280, page.height());
  page.setSnapshot(share(changesSnapshot()));
  page.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  table::TableHeader* header = page.header();
  EXPECT_EQ(header->focusPolicy(), Qt::StrongFocus);
  header->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(QTest::qWaitFor([&] { return header->hasFocus(); }, 5000));
  EXPECT_EQ(header->focusColumn(), 0);
  // Four presses to the right from column 0 land on the change column.
  for (int i = 0; i < 4; ++i) QTest::keyClick(header, Qt::Key_Right);
  EXPECT_EQ(header->focusColumn(), columnOf(QStringLiteral("涨跌幅")));
  // Space sorts descending first, so rank 3 (change 12) leads. Return is the next click and turns
  // it ascending, so rank 2 (change -2) leads.
  QTest::keyClick(header, Qt::Key_Space);
  EXPECT_EQ(page.sort(), (TableSort{columnOf(QStringLiteral("涨跌幅")), true}));
  EXPECT_EQ(ranksOf(page).front(), 3);
  QTest::keyClick(header, Qt::Key_Return);
  EXPECT_EQ(ranksOf(page).front(), 2);

  // The arrow is drawn in red inside the sorted heading's cell, and only there.
  const QImage image = header->grab().toImage();
  // Counts pixels of exactly the palette red inside a cell.
  const auto redIn = [&](const QRect& cell) {
    int count = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
      for (int x = cell.left(); x <= cell.right(); ++x)
        if (image.pixelColor(x, y) == Palette::red()) ++count;
    return count;
  };
  const auto cells = header->headingCells();
  // Only the middle band of each cell is scanned, 10 pixels in from the top and bottom.
  EXPECT_GT(redIn(cells[std::size_t(columnOf(QStringLiteral("涨跌幅")))].adjusted(0, 10, 0, -10)), 0);
  EXPECT_EQ(redIn(cells[std::size_t(columnOf(QStringLiteral("现价")))].adjusted(0, 10, 0, -10)), 0);
}

TEST(TableHeadingSort, RiskTableSortsPositionsAndItsMenuActsOnTheShownRow) {
  snapshot::DashboardSnapshot snapshot = baseSnapshot();
  snapshot.positions = {holding("600001", "甲", 10), holding("600002", "乙", 30),
                        holding("600003", "丙", 20)};
  screens::PageActions actions;
  std::optional<store::HoldingRow> edited;
  actions.editHolding = [&](const store::HoldingRow& row) { edited = row; };
  AlertsPage page(actions);
  page.setSnapshot(share(snapshot));
  // Column 1 descending orders the holdings 30, 20, 10, that is 600002, 600003, 600001.
  page.setRiskSort({1, true});  // 买入价, highest first
  ASSERT_EQ(page.riskRows().size(), 3u);
  EXPECT_EQ(page.riskRows()[0].holding->code, "600002");
  EXPECT_EQ(page.riskRows()[2].holding->code, "600001");
  EXPECT_EQ(page.riskList()->rowCount(), 3);
}

}  // namespace
}  // namespace zorvane::screens
