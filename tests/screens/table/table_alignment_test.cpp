// Headings stay over their cells whether the list shows its scroll bar or not, and the scroll
// bar is the thin one inside the list's own width.

#include "screens/alerts/sell_advice_panel.h"
#include "screens/alerts/sell_advice_tile.h"
#include "screens/history/review_record_row.h"
#include "screens/history/review_records_panel.h"
#include "screens/kit/elided_label.h"
#include "screens/kit/left_table_header.h"
#include "screens/kit/thin_scroll_bar.h"
#include "screens/pipeline/pipeline_progress_panel.h"
#include "screens/pipeline/pipeline_step_row.h"
#include "screens/pool/shadow_only_header.h"
#include "screens/pool/shadow_pool_page.h"
#include "screens/rail/watch_row.h"
#include "screens/report_snapshots.h"
#include "screens/table/painted_row_list.h"
#include "screens/table/table_header.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace zorvane::screens {
namespace {

using namespace testing;

// One table under test: how to build it, its column layout and whether its list ever scrolls.
struct PanelCase {
  const char* name;
  // Builds the panel into `window` with `rows` rows and gives back its heading and list.
  std::function<void(QWidget* window, int rows, table::TableHeader** header, table::PaintedRowList** list)> build;
  // Gives the column layout the rows paint with; applied to a row's rect it yields the cell rects
  // the headings must match.
  const table::TableColumns& (*columns)();
  // The list scrolls once its rows overflow it; one that shows all its rows (the page scrolls
  // instead) never has a scroll bar.
  bool showsAllRows = false;
};

// Every kind of entry gets `rows` items, so each panel shows the same count whichever part of the
// snapshot it reads.
snapshot::DashboardSnapshot snapshotWith(int rows) {
  snapshot::DashboardSnapshot snapshot = baseSnapshot();
  snapshot.shadowRows = numberedPool(rows);
  for (int i = 0; i < rows; ++i) {
    effectiveness::ShadowHistoryRecord record;
    record.code = std::to_string(600000 + i);
    record.name = "记录" + std::to_string(i);
    // Dates cycle through days 1 to 9 and ranks through 1 to 20, only for varied content.
    record.tradeDate = "2026-05-0" + std::to_string(1 + i % 9);
    record.rank = 1 + i % 20;
    snapshot.effectiveness.recentRecords.push_back(record);
    // Positions use the same codes as the history records, 600000 + i.
    snapshot.positions.push_back(holding(std::to_string(600000 + i), "持仓", 10));
    store::PipelineStep step;
    step.name = "step" + std::to_string(i);
    step.status = "ok";
    // Each step is named stepN with status ok.
    snapshot.pipeline.steps.push_back(step);
  }
  return snapshot;
}

// The window must already have a layout; the panel becomes its child through it.
template <typename Panel>
Panel* place(QWidget* window, Panel* panel) {
  window->layout()->addWidget(panel);
  return panel;
}

// Built once on first call and kept for the rest of the run.
const std::vector<PanelCase>& cases() {
  static const std::vector<PanelCase> all{
      {"review records",
       [](QWidget* window, int rows, table::TableHeader** header, table::PaintedRowList** list) {
         auto* panel = place(window, new ReviewRecordsPanel);
         panel->setSnapshot(share(snapshotWith(rows)));
         *header = panel->findChild<table::TableHeader*>();
         *list = panel->findChild<table::PaintedRowList*>();
       },
       &ReviewRecordRow::tableColumns},
      {"sell advice",
       [](QWidget* window, int rows, table::TableHeader** header, table::PaintedRowList** list) {
         auto* panel = place(window, new SellAdvicePanel);
         panel->setSnapshot(share(snapshotWith(rows)));
         *header = panel->findChild<table::TableHeader*>();
         *list = panel->list();
       },
       &SellAdviceTile::tableColumns, true},
      {"pipeline steps",
       [](QWidget* window, int rows, table::TableHeader** header, table::PaintedRowList** list) {
         auto* panel = place(window, new PipelineProgressPanel);
         // The panel shows the last 8 steps; 8 rows of 38 overflow its 238.
         panel->setSnapshot(share(snapshotWith(rows)));
         *header = panel->findChild<table::TableHeader*>();
         *list = panel->list();
       },
       &PipelineStepRow::tableColumns},
      {"shadow pool",
       [](QWidget* window, int rows, table::TableHeader** header, table::PaintedRowList** list) {
         // Static so the object handed to the page outlives this lambda.
         static screens::PageActions actions;
         auto* page = place(window, new ShadowPoolPage(actions));
         page->setSnapshot(share(snapshotWith(rows)));
         // With no limit every pool row is listed, so 40 rows overflow the list.
         page->setLimit(std::nullopt);
         *header = page->findChild<ShadowOnlyHeader*>();
         *list = page->list();
       },
       &ShadowOnlyHeader::tableColumns},
  };
  return all;
}

TEST(TableAlignmentTest, HeadingsStayOverCellsWithAndWithoutScrollBar) {
  for (const PanelCase& table : cases()) {
    // Two rows fit every list; 40 overflow each list that scrolls.
    for (const int rows : {2, 40}) {
      SCOPED_TRACE(std::string(table.name) + ", rows " + std::to_string(rows));
      QWidget window;
      // The layout is owned by the window and is what `place` adds panels to.
      new QVBoxLayout(&window);
      window.resize(1100, 900);
      table::TableHeader* header = nullptr;
      table::PaintedRowList* list = nullptr;
      table.build(&window, rows, &header, &list);
      ASSERT_NE(header, nullptr);
      ASSERT_NE(list, nullptr);
      window.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
      // Pending layout events are run so sizes and scroll-bar visibility are final before
      // measuring.
      QApplication::processEvents();

      // For example, the pool with 40 rows scrolls, while sell advice with 40 does not, since it
      // shows all rows.
      const bool scrolls = rows > 2 && !table.showsAllRows;
      EXPECT_EQ(list->verticalScrollBar()->isVisible(), scrolls);
      const auto headings = header->headingCells();
      // Cells come from the layout applied to row 0's rect.
      const auto cells = table.columns().cells(list->rowRect(0));
      ASSERT_EQ(headings.size(), cells.size());
      for (std::size_t i = 0; i < cells.size(); ++i) {
        // Both points are mapped into window coordinates, since heading and cells belong to
        // different widgets.
        const QPoint heading = header->mapTo(&window, headings[i].topLeft());
        const QPoint cell = list->viewport()->mapTo(&window, cells[i].topLeft());
        EXPECT_EQ(heading.x(), cell.x()) << "column " << i;
        EXPECT_EQ(headings[i].width(), cells[i].width()) << "column " << i;
      }
      if (scrolls) {
        // Thin, and inside the list's width (so inside the panel's border).
        const QScrollBar* bar = list->verticalScrollBar();
        EXPECT_EQ(bar->width(), ThinScrollBar::kWidth);
        // The bar's rect in list coordinates must lie wholly within the list's own rect.
        const QRect inList(bar->mapTo(list, QPoint(0, 0)), bar->size());
        EXPECT_TRUE(list->rect().contains(inList)) << inList.x() << "," << inList.width();
      }
    }
  }
}

TEST(TableAlignmentTest, RailWatchValuesSitUnderTheirHeadings) {
  QWidget rail;
  // No margins or spacing, so the header and rows share the same left and right edges.
  auto* column = new QVBoxLayout(&rail);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* header = new LeftTableHeader(QStringLiteral("名称"), QStringLiteral("最新价"), QStringLiteral("涨跌幅"));
  column->addWidget(header);
  analytics::WatchlistRow in;
  in.code = "600000";
  // A long name and a big negative change test elision; the second row has only a code and a short
  // name.
  in.name = "一个相当长的股票名称";
  in.price = 1234.5;
  in.pctChange = -12.34;
  in.inShadowPool = true;
  in.shadowRank = 3;
  analytics::WatchlistRow out;
  out.code = "000001";
  out.name = "短";
  auto* first = new WatchRow(in, {}, {});
  auto* second = new WatchRow(out, {}, {});
  column->addWidget(first);
  column->addWidget(second);
  column->addStretch(1);
  // The rail is 262 wide, the width the three columns have to share.
  rail.resize(262, 300);
  rail.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&rail));

  const auto headings = header->headingCells();
  for (WatchRow* row : {first, second}) {
    // Name, price and change labels pair with heading cells 0, 1 and 2.
    const ElidedLabel* labels[] = {row->nameLabel(), row->priceLabel(), row->changeLabel()};
    for (int i = 0; i < 3; ++i) {
      const QRect label(labels[i]->mapTo(&rail, QPoint(0, 0)), labels[i]->size());
      const QRect heading(header->mapTo(&rail, headings[std::size_t(i)].topLeft()),
                          headings[std::size_t(i)].size());
      // Left and right edges are both compared, so widths must match too.
      EXPECT_EQ(label.left(), heading.left()) << i;
      EXPECT_EQ(label.right(), heading.right()) << i;
    }
  }
}

}  // namespace
}  // namespace zorvane::screens
