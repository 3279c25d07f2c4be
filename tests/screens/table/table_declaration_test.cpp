// Every declared table agrees with itself: what the row painter draws, the clipboard copy, the
// CSV file and the Excel workbook hold the same cells, and a heading sort orders rows by value.

#include "analytics/alert_row.h"
#include "analytics/sell_advice_row.h"
#include "analytics/watchlist_row.h"
#include "screens/account/account_watchlist_row.h"
#include "screens/alerts/alert_table.h"
#include "screens/alerts/alert_tile.h"
#include "screens/alerts/alerts_page.h"
#include "screens/alerts/holding_risk_row.h"
#include "screens/alerts/sell_advice_tile.h"
#include "screens/desktop/named_tables.h"
#include "screens/history/entry_group_row.h"
#include "screens/history/factor_insight_row.h"
#include "screens/history/history_layer_panel.h"
#include "screens/history/history_layer_row.h"
#include "screens/history/history_period_row.h"
#include "screens/history/review_record_row.h"
#include "screens/history/review_records_panel.h"
#include "screens/kit/elided_label.h"
#include "screens/kit/palette.h"
#include "screens/pipeline/pipeline_progress_panel.h"
#include "screens/pipeline/pipeline_step_row.h"
#include "screens/pool/shadow_only_data_row.h"
#include "screens/table/table_sort.h"
#include "screens/table/table_workbook.h"
#include "snapshot/effectiveness_views.h"
#include "snapshot/snapshot_loader.h"
#include "support/local_time.h"
#include "support/workbook_reader.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTemporaryDir>

#include <cmath>
#include <filesystem>
#include <limits>

namespace zorvane::screens {
namespace {

namespace fs = std::filesystem;
using table::SortFirst;
using table::TableCell;
using table::TableSort;
using table::TableText;

// A paint device that keeps the texts drawn on it, in drawing order.
class TextRecorder : public QPaintDevice {
 public:
  // Filled by the engine's drawTextItem in drawing order; only text is kept, as every other
  // drawing call is dropped.
  QStringList texts;

  // Returned from a const method, so engine_ is mutable to let drawing record texts through a
  // const device.
  QPaintEngine* paintEngine() const override { return &engine_; }

 protected:
  // Reports a 4000 by 200 device at 96 dpi and ratio 1. The width matches the 4000-wide rect each
  // row is painted into, so cells are laid out at full width.
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth: return 4000;
      case PdmHeight: return 200;
      case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
      case PdmDepth: return 32;
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
      default: return 1;
    }
  }

 private:
  // Records only text items into the owning recorder's list. State changes, pixmaps and polygons
  // succeed and draw nothing, so begin and end always report success.
  class Engine : public QPaintEngine {
   public:
    explicit Engine(TextRecorder* owner) : QPaintEngine(AllFeatures), owner_(owner) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF&, const QTextItem& item) override { owner_->texts << item.text(); }
    Type type() const override { return User; }

   private:
    TextRecorder* owner_;
  };
  // Built with `this` during the recorder's construction; the engine only stores the pointer and
  // uses it when text is drawn later.
  mutable Engine engine_{this};
};

// Whether `wanted` appears in `drawn` in order. Texts may arrive in pieces (one per font run,
// so a name mixing Chinese and digits can be split), other texts such as badge icons may sit
// between, and a text in a narrow fixed cell may be cut with an ellipsis.
bool drawnInOrder(const QStringList& drawn, const QStringList& wanted) {
  // Joining the pieces lets a text split over several font runs still match as one string.
  const QString joined = drawn.join(QString());
  qsizetype at = 0;
  for (const QString& text : wanted) {
    // Empty cells draw nothing, so they are skipped rather than matched.
    if (text.isEmpty()) continue;
    // Searching from `at` makes each text count only if it appears after the previous one.
    qsizetype found = joined.indexOf(text, at);
    qsizetype length = text.size();
    // Fallback for a cut text. For "贵州茅台", it tries "贵州茅…", then "贵州…", then "贵…" until one is
    // found. length counts the kept characters plus the ellipsis, so the next search starts after
    // it.
    for (qsizetype kept = text.size() - 1; found < 0 && kept > 0; --kept) {
      found = joined.indexOf(text.left(kept) + QChar(0x2026), at);
      length = kept + 1;
    }
    if (found < 0) return false;
    at = found + length;
  }
  return true;
}

// Splits text into rows of fields. A quote opens or closes a quoted field, a doubled quote inside
// one yields a single quote, and separators and line ends inside quotes stay in the field. For
// example, `"a""b",c` followed by a line end gives one row {a"b, c}.
std::vector<std::vector<QString>> parseDelimited(const QString& text, QChar separator,
                                                 const QString& lineEnd) {
  // Starts with one open row; each line end closes it and opens the next.
  std::vector<std::vector<QString>> rows(1);
  QString field;
  bool quoted = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (quoted) {
      if (c == QLatin1Char('"') && i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
        field += c;
        ++i;
      } else if (c == QLatin1Char('"')) {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == QLatin1Char('"')) {
      quoted = true;
    } else if (c == separator) {
      rows.back().push_back(field);
      field.clear();
    } else if (text.mid(i, lineEnd.size()) == lineEnd) {
      rows.back().push_back(field);
      field.clear();
      rows.emplace_back();
      // Skips the rest of a multi-character line end such as "\r\n".
      i += lineEnd.size() - 1;
    } else {
      field += c;
    }
  }
  // Drops the row opened after the last line end. The input must therefore end with lineEnd, or
  // the last row's fields are lost with it.
  rows.pop_back();
  return rows;
}

class TableDeclarationTest : public ::testing::Test {
 protected:
  // Builds the demo project once for the whole suite in a temp folder named by process id. Any
  // leftover folder of that name is removed first so the script starts empty. The snapshot is
  // loaded with a fixed clock so time-dependent cells are the same on every run.
  static void SetUpTestSuite() {
    root_ = new fs::path(fs::temp_directory_path() /
                         ("zorvane-tables-" + std::to_string(QCoreApplication::applicationPid())));
    fs::remove_all(*root_);
    const std::string command = "python3 '" ZORVANE_SOURCE_DIR "/scripts/make_demo_project.py' '" +
                                root_->string() + "' >/dev/null 2>&1";
    // A failing script stops the suite setup, since every test here reads its snapshot.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const snapshot::SnapshotLoader loader(root_->string());
    snapshot_ = new std::shared_ptr<const snapshot::DashboardSnapshot>(
        loader.load(zorvane::testing::fixedClock(zorvane::testing::localTime(2026, 5, 8, 14, 30))));
  }
  // Frees what SetUpTestSuite allocated; root_ and snapshot_ are heap pointers because they live
  // across all tests of the suite.
  static void TearDownTestSuite() {
    fs::remove_all(*root_);
    delete root_;
    delete snapshot_;
  }

  static const snapshot::DashboardSnapshot& snapshot() { return **snapshot_; }

  // The painted texts of every row, the copy, the CSV and the workbook against the declared cells.
  template <typename Row>
  void expectAgreement(const char* name, const table::TableDeclaration<Row>& declaration,
                       const std::vector<Row>& rows) {
    SCOPED_TRACE(name);
    // The table is looked up by name from the same snapshot, so its text must line up row for row
    // with the rows passed in.
    const TableText text = *NamedTables::byName(name, snapshot());
    ASSERT_FALSE(rows.empty()) << "the demo project fills this table";
    ASSERT_EQ(text.rows.size(), rows.size());
    ASSERT_TRUE(text.typed());
    EXPECT_EQ(text.headings, declaration.headings());

    // Screen: each row paints its cells' texts, left to right.
    for (std::size_t r = 0; r < rows.size(); ++r) {
      TextRecorder recorder;
      {
        // The painter is scoped so painting ends before the recorded texts are read.
        QPainter painter(&recorder);
        // Each row gets a 58-high slice of the 4000-wide device.
        declaration.paint(painter, QRect(0, 0, 4000, 58), rows[r]);
      }
      EXPECT_TRUE(drawnInOrder(recorder.texts, text.rows[r]))
          << "row " << r << " drew " << recorder.texts.join(QLatin1Char('|')).toStdString()
          << " for " << text.rows[r].join(QLatin1Char('|')).toStdString();
    }

    // Copy and CSV.
    const auto copied = parseDelimited(text.tabText(), QLatin1Char('\t'), QStringLiteral("\n"));
    // Three leading bytes of the CSV are skipped before decoding. The CSV uses commas and "\r\n",
    // while the copy uses tabs and "\n".
    const auto csv = parseDelimited(QString::fromUtf8(text.csv().mid(3)), QLatin1Char(','),
                                    QStringLiteral("\r\n"));
    // One extra row for the headings in both outputs.
    ASSERT_EQ(copied.size(), rows.size() + 1);
    ASSERT_EQ(csv.size(), rows.size() + 1);
    EXPECT_EQ(copied[0], std::vector<QString>(text.headings.begin(), text.headings.end()));
    for (std::size_t r = 0; r < rows.size(); ++r) {
      const std::vector<QString> cells(text.rows[r].begin(), text.rows[r].end());
      EXPECT_EQ(copied[r + 1], cells) << "copy row " << r;
      EXPECT_EQ(csv[r + 1], cells) << "csv row " << r;
    }

    // Excel.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath(QStringLiteral("t.xlsx")).toStdString();
    table::TableWorkbook::write(text, path);
    const nlohmann::json book = zorvane::testing::readWorkbook(path);
    ASSERT_FALSE(book.contains("error")) << book.dump();
    EXPECT_EQ(book["title"], table::TableWorkbook::sheetName(declaration.title()).toStdString());
    // The freeze at A2 keeps the heading row fixed, and a filter must be present.
    EXPECT_EQ(book["freeze"], "A2");
    EXPECT_FALSE(book["filter"].is_null());
    const nlohmann::json& sheet = book["rows"];
    // The sheet holds the heading row plus one row per table row.
    ASSERT_EQ(sheet.size(), rows.size() + 1);
    for (int c = 0; c < text.headings.size(); ++c) {
      EXPECT_EQ(sheet[0][c]["v"], text.headings[c].toStdString());
      EXPECT_TRUE(sheet[0][c]["b"].get<bool>()) << "heading " << c << " is bold";
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
      for (std::size_t c = 0; c < text.cells[r].size(); ++c) {
        const TableCell& cell = text.cells[r][c];
        const nlohmann::json& got = sheet[r + 1][c];
        SCOPED_TRACE("cell " + std::to_string(r) + "," + std::to_string(c) + " " + cell.text.toStdString());
        // Only a numeric cell with a finite number becomes a workbook number. A missing or NaN
        // number falls through to the text branches, so it is written as its text or left blank.
        if (cell.numeric() && cell.number && std::isfinite(*cell.number)) {
          ASSERT_EQ(got["t"], "n");
          const double expected =
              cell.kind == TableCell::Kind::Percent ? *cell.number / 100 : *cell.number;
          EXPECT_NEAR(got["v"].get<double>(), expected, 1e-12);
          EXPECT_EQ(got["f"], table::TableWorkbook::numberFormat(cell).toStdString());
        } else if (cell.text.isEmpty()) {
          EXPECT_TRUE(got["v"].is_null());
        } else {
          ASSERT_EQ(got["t"], "s");
          EXPECT_EQ(got["v"], cell.text.toStdString());
        }
        const bool redOrGreen = cell.color.isValid() && (cell.color == Palette::red() ||
                                                         cell.color == Palette::green());
        // Red and green are checked only on cells that hold something. The expected font colour is
        // "FF" plus six uppercase hex digits of the RGB, for example a green of 0x0A8F5A gives
        // "FF0A8F5A".
        if (redOrGreen && (cell.numeric() || !cell.text.isEmpty())) {
          EXPECT_EQ(got["c"], QStringLiteral("FF%1").arg(cell.color.rgb() & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper().toStdString());
        }
      }
    }
  }

  static inline fs::path* root_ = nullptr;
  static inline std::shared_ptr<const snapshot::DashboardSnapshot>* snapshot_ = nullptr;
};

TEST_F(TableDeclarationTest, ScreenCopyCsvAndWorkbookAgreeCellByCell) {
  const snapshot::DashboardSnapshot& s = snapshot();
  // All indices in order put every shadow row into the table, in pool order.
  std::vector<std::size_t> all(s.shadowRows.size());
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
  expectAgreement("shadow", ShadowOnlyDataRow::table(), ShadowOnlyDataRow::entries(s, all));
  expectAgreement("positions", HoldingRiskRow::table(), AlertsPage::positionEntries(s));
  expectAgreement("sell-advice", SellAdviceTile::table(), analytics::sellAdviceRows(s));
  expectAgreement("watchlist", screens::AccountWatchlistRow::table(), analytics::watchlistRows(s));
  expectAgreement("records", ReviewRecordRow::table(), ReviewRecordsPanel::entries(s));
  expectAgreement("steps", PipelineStepRow::table(), PipelineProgressPanel::shownSteps(s.pipeline));

  const auto& stats = s.effectiveness;
  // Pairs the t1, t3, t5 and t10 stats with evidence periods 0 to 3 by position; it needs at least
  // four evidence periods.
  expectAgreement("periods", HistoryPeriodRow::table(),
                  std::vector<HistoryPeriodRow::Entry>{{&stats.t1, &stats.evidence.periods[0]},
                                                       {&stats.t3, &stats.evidence.periods[1]},
                                                       {&stats.t5, &stats.evidence.periods[2]},
                                                       {&stats.t10, &stats.evidence.periods[3]}});
  std::vector<HistoryLayerRow::Entry> layers;
  for (std::size_t i = 0; i < stats.layers.size(); ++i) {
    // Each layer is paired with the evidence the layer panel reports for the same index.
    layers.push_back({&stats.layers[i], &HistoryLayerPanel::evidenceOf(s, int(i))});
  }
  expectAgreement("layers", HistoryLayerRow::table(), layers);
  expectAgreement("entry-groups", EntryGroupRow::table(), stats.evidence.entryGroups);
  const auto insights = snapshot::factorInsights(s);
  const auto intervals = snapshot::factorEvidence(s);
  std::vector<FactorInsightRow::Entry> factors;
  // Insights and intervals are paired by index, so the interval list must be at least as long as
  // the insight list.
  for (std::size_t i = 0; i < insights.size(); ++i) factors.push_back({&insights[i], &intervals[i]});
  expectAgreement("factors", FactorInsightRow::table(), factors);
}

TEST_F(TableDeclarationTest, AlertTilesShowTheAlertTableCells) {
  const std::vector<analytics::AlertRow> alerts = analytics::alertRows(snapshot());
  ASSERT_FALSE(alerts.empty());
  // The tiles are built from alertRows in the same order as the table rows, so tile i is compared
  // with row i.
  const TableText text = AlertTable::tableText(snapshot());
  ASSERT_EQ(text.rows.size(), alerts.size());
  EXPECT_EQ(text.headings, (QStringList{QStringLiteral("提醒"), QStringLiteral("时间"), QStringLiteral("详情")}));
  for (std::size_t i = 0; i < alerts.size(); ++i) {
    const AlertTile tile(alerts[i]);
    EXPECT_EQ(tile.titleLabel()->text(), text.rows[i][0]);
    EXPECT_EQ(tile.timeLabel()->text(), text.rows[i][1]);
    EXPECT_EQ(tile.detailLabel()->text(), text.rows[i][2]);
  }
}

TEST_F(TableDeclarationTest, ShadowWorkbookKeepsCodesAsTextAndFiguresAsNumbers) {
  const TableText text = ShadowOnlyDataRow::poolText(snapshot());
  QTemporaryDir dir;
  // A non-ASCII file name is used for the workbook path.
  const std::string path = dir.filePath(QStringLiteral("影子.xlsx")).toStdString();
  table::TableWorkbook::write(text, path);
  const nlohmann::json book = zorvane::testing::readWorkbook(path);
  ASSERT_FALSE(book.contains("error")) << book.dump();
  EXPECT_EQ(book["sheets"], 1);
  EXPECT_EQ(book["title"], "影子推荐");
  const nlohmann::json& first = book["rows"][1];
  const qsizetype code = text.headings.indexOf(QStringLiteral("代码"));
  const qsizetype change = text.headings.indexOf(QStringLiteral("涨跌幅"));
  const qsizetype score = text.headings.indexOf(QStringLiteral("评分"));
  // The code column is a text cell so its digits are kept as written, while the change column is a
  // number with a signed percent format.
  EXPECT_EQ(first[code]["t"], "s");
  EXPECT_EQ(first[code]["v"], text.rows[0][code].toStdString());
  EXPECT_EQ(first[change]["t"], "n");
  EXPECT_EQ(first[change]["f"], "+0.00%;-0.00%;0.00%");
  EXPECT_EQ(first[score]["f"], "0.00");
  // Expects the filter over the heading row and all data rows. With 10 headings and 20 rows it
  // reads "A1:J21". One letter covers at most 26 columns.
  EXPECT_EQ(book["filter"], "A1:" + std::string(1, char('A' + text.headings.size() - 1)) +
                                std::to_string(text.rows.size() + 1));
}

TEST(TableWorkbookTest, CodesWithLeadingZerosFormulasAndSheetNames) {
  TableText text;
  // The title holds characters a sheet name may not contain; they are all dropped, giving
  // "持仓1风险检查".
  text.title = QStringLiteral("持仓[1]/风险:检查*?");
  text.headings = {QStringLiteral("代码"), QStringLiteral("备注"), QStringLiteral("价")};
  // The first row has a code with leading zeros, a text starting with "=", and a figure with no
  // number. The second row has an empty note and a green figure with three decimals.
  text.addRow({TableCell::code(QStringLiteral("000725")), TableCell::plain(QStringLiteral("=1+1")),
               TableCell::figure(QStringLiteral("-"), std::nullopt, 3)});
  text.addRow({TableCell::code(QStringLiteral("002714")), TableCell::plain(QString()),
               TableCell::figure(QStringLiteral("12.346"), 12.3456, 3, Palette::green())});
  QTemporaryDir dir;
  const std::string path = dir.filePath(QStringLiteral("x.xlsx")).toStdString();
  table::TableWorkbook::write(text, path);
  const nlohmann::json book = zorvane::testing::readWorkbook(path);
  ASSERT_FALSE(book.contains("error")) << book.dump();
  EXPECT_EQ(book["title"], "持仓1风险检查");
  const nlohmann::json& rows = book["rows"];
  EXPECT_EQ(rows[1][0]["v"], "000725");
  EXPECT_EQ(rows[2][0]["v"], "002714");
  // A text that looks like a formula stays a text: a workbook never evaluates a string cell.
  EXPECT_EQ(rows[1][1]["t"], "s");
  EXPECT_EQ(rows[1][1]["v"], "=1+1");
  // A missing figure is written as its text; a present one as a number with three decimals.
  EXPECT_EQ(rows[1][2]["v"], "-");
  EXPECT_EQ(rows[2][2]["t"], "n");
  EXPECT_EQ(rows[2][2]["f"], "0.000");
  EXPECT_EQ(rows[2][2]["c"], "FF0A8F5A");

  // An empty title falls back to "Sheet1", and a 40-character title is cut to 31 characters.
  EXPECT_EQ(table::TableWorkbook::sheetName(QString()), "Sheet1");
  EXPECT_EQ(table::TableWorkbook::sheetName(QString(40, QChar(0x80A1))).size(), 31);
  // A file in the way of the target folder: the write fails with a reason, nothing is left.
  EXPECT_THROW(table::TableWorkbook::write(text, path + "/inside.xlsx"), std::exception);
}

// Rows: 10, 9, "-", 9.5, NaN, 10 (a tie with the first).
std::vector<TableCell> figures() {
  // The list holds one value with no number ("-") and one NaN; both must sort after every real
  // number.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  return {TableCell::figure("10", 10, 2), TableCell::figure("9", 9, 2),
          TableCell::figure("-", std::nullopt, 2), TableCell::figure("9.5", 9.5, 2),
          TableCell::figure("nan", nan, 2), TableCell::figure("10.00", 10, 2)};
}

TEST(TableSortTest, ClicksCycleAndOrderPutsMissingValuesLastAndKeepsTies) {
  const TableSort none;
  // TableSort{column, descending}. A first click on a new column follows SortFirst: Descending
  // gives {2, true}, a second click flips it to ascending, and a third click clears the sort.
  const TableSort first = none.afterClick(2, SortFirst::Descending);
  EXPECT_EQ(first, (TableSort{2, true}));
  const TableSort second = first.afterClick(2, SortFirst::Descending);
  EXPECT_EQ(second, (TableSort{2, false}));
  EXPECT_EQ(second.afterClick(2, SortFirst::Descending), none);
  // Clicking another column starts that column afresh with its own SortFirst.
  EXPECT_EQ(first.afterClick(0, SortFirst::Ascending), (TableSort{0, false}));
  // A column declared with SortFirst::None ignores clicks and keeps the current sort.
  EXPECT_EQ(first.afterClick(3, SortFirst::None), first);

  struct Case {
    const char* name;
    TableSort sort;
    std::vector<std::size_t> order;
  };
  // Descending gives 10 (row 0), 10 (row 5), 9.5, 9, then "-" and NaN. The tied 10s keep their row
  // order, and the missing values stay last in both directions, in row order.
  for (const Case& c : {Case{"unsorted", none, {0, 1, 2, 3, 4, 5}},
                        Case{"descending", {0, true}, {0, 5, 3, 1, 2, 4}},
                        Case{"ascending", {0, false}, {1, 3, 0, 5, 2, 4}}}) {
    EXPECT_EQ(c.sort.order(figures()), c.order) << c.name;
  }

  // Texts compare as texts, "-" and empty last; numbers never compare as texts ("10" after "9").
  const std::vector<TableCell> codes{TableCell::code("600519"), TableCell::code("-"),
                                     TableCell::code("000725"), TableCell::code(""),
                                     TableCell::code("002714")};
  // Codes compare as text, so 000725 < 002714 < 600519. "-" and the empty code stay last in both
  // directions, in their row order.
  EXPECT_EQ((TableSort{0, false}.order(codes)), (std::vector<std::size_t>{2, 4, 0, 1, 3}));
  EXPECT_EQ((TableSort{0, true}.order(codes)), (std::vector<std::size_t>{0, 4, 2, 1, 3}));
}

}  // namespace
}  // namespace zorvane::screens
