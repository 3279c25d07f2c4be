/*
 * Checks the detail content built for a shadow-pool candidate and the dialog that shows it. `line`
 * finds a detail line by its label and `record` builds one history record with both returns
 * present; the content tests fill a snapshot with the report_snapshots helpers and check
 * `ShadowDetailContent::of` field by field. The dialog tests open it over a sized window, through
 * `showShadowDetail` or the constructor, then click and press keys and read the clipboard, the
 * notices, the launcher calls and the focus mark.
 */
#include "screens/kit/focus_mark.h"
#include "screens/kit/palette.h"
#include "screens/report_snapshots.h"
#include "screens/stock_detail/shadow_detail_content.h"
#include "screens/stock_detail/show_shadow_detail.h"
#include "screens/stock_detail/stock_detail_dialog.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <vector>

namespace zorvane::screens {
namespace {

using namespace testing;

// A linear search by label; with no match it records a non-fatal failure and returns an empty
// line, so the caller's check fails on empty values instead of crashing.
const DetailLine& line(const ShadowDetailContent& content, const char* label) {
  for (const DetailLine& l : content.lines) {
    if (l.label == QString::fromUtf8(label)) {
      return l;
    }
  }
  // Static so the returned reference stays valid after the call.
  static const DetailLine missing;
  ADD_FAILURE() << "no line " << label;
  return missing;
}

// Code and name match the row used by the tests, and both returns are flagged present so they
// count in the history figures.
effectiveness::ShadowHistoryRecord record(std::string date, int rank, double t3, double t10) {
  effectiveness::ShadowHistoryRecord r;
  r.code = "600519";
  r.name = "贵州茅台";
  r.tradeDate = std::move(date);
  r.rank = rank;
  r.t3Return = t3;
  r.hasT3 = true;
  r.t10Return = t10;
  r.hasT10 = true;
  r.buyableSummary = "next_day 可买 09:45";
  return r;
}

TEST(ShadowDetailContent, NeverRecommendedCandidateWithoutReasonsOrFlags) {
  snapshot::DashboardSnapshot snapshot = baseSnapshot();
  const store::ShadowRow row = shadowRow("600519", "贵州茅台", 88.5, 0, 10.0, 11.0, 9.0);
  snapshot.shadowRows = {row};
  // Rank 4 and the tag are passed through to the subtitle unchanged.
  const ShadowDetailContent content = ShadowDetailContent::of(snapshot, row, 4, "等回踩");

  EXPECT_EQ(content.title, QStringLiteral("贵州茅台  600519"));
  EXPECT_EQ(content.subtitle, QStringLiteral("影子系统 · 排名 4 · 等回踩"));
  // No app name is configured in the base snapshot, so the default name is shown.
  EXPECT_EQ(content.appName, QStringLiteral("同花顺"));
  ASSERT_EQ(content.metrics.size(), 4u);
  EXPECT_EQ(content.metrics[0], (DetailMetric{"影子评分", "88.50", Palette::red()}));
  EXPECT_EQ(content.metrics[1], (DetailMetric{"现价", "-", Palette::ink()}));
  EXPECT_EQ(content.metrics[2], (DetailMetric{"涨跌幅", "0.00%", Palette::red()}));
  EXPECT_EQ(content.metrics[3], (DetailMetric{"质量", "unknown", Palette::amber()}));

  // Price 0: the "观察" signal with "-" in both gap lines.
  EXPECT_EQ(line(content, "执行判断").value, QStringLiteral("缺少现价或买点数据，先按观察处理。"));
  EXPECT_EQ(line(content, "执行判断").color, Palette::blue());
  EXPECT_EQ(line(content, "距买点").value, QStringLiteral("-"));
  EXPECT_EQ(line(content, "距失效价").value, QStringLiteral("-"));
  EXPECT_EQ(line(content, "不追高").value, QStringLiteral("11.00"));
  // The no-chase line carries no colour of its own.
  EXPECT_FALSE(line(content, "不追高").color.has_value());

  EXPECT_EQ(line(content, "历史验证").value, QStringLiteral("暂无历史闭合记录"));
  EXPECT_EQ(line(content, "历史验证").color, Palette::secondaryGrey());
  EXPECT_EQ(line(content, "T+3/T+10").value, QStringLiteral("-/- · -/-"));
  EXPECT_EQ(line(content, "持仓/自选").value, QStringLiteral("未持仓 · 未自选"));
  EXPECT_EQ(line(content, "持仓/自选").color, Palette::secondaryGrey());
  EXPECT_EQ(line(content, "推荐理由").value, QStringLiteral("暂无"));
  EXPECT_EQ(line(content, "异常标记").value, QStringLiteral("无"));
  EXPECT_EQ(line(content, "异常标记").color, Palette::secondaryGrey());
  EXPECT_EQ(content.note,
            QStringLiteral("当前系统采用仅影子推荐模式；执行前重点看现价是否在买点附近、是否越过不追高线、是否接近失效价。"));
  // Eleven lines, from the execution verdict first to the anomaly flags last.
  ASSERT_EQ(content.lines.size(), 11u);
  EXPECT_EQ(content.lines.front().label, QStringLiteral("执行判断"));
  EXPECT_EQ(content.lines.back().label, QStringLiteral("异常标记"));
}

TEST(ShadowDetailContent, HeldWatchedAndRecommendedBefore) {
  snapshot::DashboardSnapshot snapshot = baseSnapshot();
  // Price 11 against buy point 10: +10.00% is (11 − 10) / 10, and the invalidation gap +18.18% is
  // (11 − 9) / 11, measured against the current price.
  store::ShadowRow row = shadowRow("600519", "贵州茅台", 88.5, 11.0, 10.0, 12.0, 9.0);
  row.pctChange = -1.5;
  row.scanReasons = {"放量突破", "均线多头"};
  row.flags = {"高位"};
  snapshot.shadowRows = {row};
  // Only the open holding counts: its 10.1234 is shown as 10.123, while the closed one at 9.5 is
  // ignored.
  snapshot.positions = {holding("600519", "贵州茅台", 9.5, "closed"),
                        holding("600519", "贵州茅台", 10.1234)};
  // The watchlist name differs from the row's; the code alone marks it as watched.
  snapshot.settings.accounts[0].watchlist = {store::WatchlistItem{"600519", "茅台", ""}};
  snapshot.settings.config.tonghuashunAppName = "THS";
  // Two records, ranks 5 and 2: best rank #2. T+3 returns 2.0 and -1.0 give 50.00% positive with
  // mean +0.50%; T+10 returns -1.0 and 3.0 give 50.00% with mean +1.00%.
  snapshot.effectiveness.recentRecords = {record("2026-05-07", 5, 2.0, -1.0),
                                          record("2026-05-06", 2, -1.0, 3.0)};
  const ShadowDetailContent content = ShadowDetailContent::of(snapshot, row, 1, "高质量");

  EXPECT_EQ(content.appName, QStringLiteral("THS"));
  // A negative change is coloured green.
  EXPECT_EQ(content.metrics[2], (DetailMetric{"涨跌幅", "-1.50%", Palette::green()}));
  EXPECT_EQ(line(content, "执行判断").value, QStringLiteral("现价高于买点但未越过不追高线，等待回踩更稳。"));
  EXPECT_EQ(line(content, "距买点").value, QStringLiteral("+10.00%"));
  EXPECT_EQ(line(content, "距失效价").value, QStringLiteral("+18.18%"));
  EXPECT_EQ(line(content, "持仓/自选").value, QStringLiteral("持仓 10.123 · 已自选"));
  EXPECT_EQ(line(content, "持仓/自选").color, Palette::amber());
  EXPECT_EQ(line(content, "历史验证").value,
            QStringLiteral("出现 2 次 · 最佳排名 #2 · T+10 50.00%/+1.00%"));
  EXPECT_EQ(line(content, "历史验证").color, Palette::red());
  EXPECT_EQ(line(content, "T+3/T+10").value, QStringLiteral("50.00%/+0.50% · 50.00%/+1.00%"));
  EXPECT_EQ(line(content, "T+3/T+10").color, Palette::red());
  EXPECT_EQ(line(content, "推荐理由").value, QStringLiteral("放量突破、均线多头"));
  EXPECT_EQ(line(content, "异常标记").value, QStringLiteral("高位"));
  EXPECT_EQ(line(content, "异常标记").color, Palette::amber());
  // The note ends with the first record in the list, not the one with the best rank.
  EXPECT_TRUE(content.note.endsWith(QStringLiteral("最近一次历史记录：2026-05-07 #5，next_day 可买 09:45。")));
}

TEST(StockDetailDialog, CopyAndOpenKeepTheDialogOpen) {
  QWidget window;
  window.resize(1280, 900);
  snapshot::DashboardSnapshot snapshot = baseSnapshot();
  const store::ShadowRow row = shadowRow("000001", "平安银行", 70, 12.0, 12.0);
  snapshot.shadowRows = {row};
  std::vector<QString> notices;
  StockDetailDialog* dialog =
      showShadowDetail(&window, snapshot, row, 1, "高质量", [&](const QString& t) { notices.push_back(t); });
  ASSERT_NE(dialog, nullptr);
  // The card keeps its fixed width inside the 1280-wide window.
  EXPECT_EQ(dialog->card()->width(), StockDetailDialog::kWidth);
  std::vector<integrations::LaunchCommand> launched;
  // The launcher is replaced so nothing is really started; it records each command and returns an
  // empty string.
  dialog->setLauncher([&](const integrations::LaunchCommand& c) {
    launched.push_back(c);
    return QString();
  });

  // The clipboard is primed with other text so the check proves the click wrote the code.
  QGuiApplication::clipboard()->setText(QStringLiteral("before"));
  dialog->copyButton()->click();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("000001"));
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], QStringLiteral("已复制股票代码 000001"));

  // Primed again: opening the app also copies the code.
  QGuiApplication::clipboard()->setText(QStringLiteral("before"));
  dialog->openButton()->click();
  ASSERT_EQ(launched.size(), 1u);
  EXPECT_EQ(launched[0], integrations::tonghuashunLaunchCommand(QStringLiteral("同花顺")));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("000001"));
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[1], QStringLiteral("已复制 000001，并尝试打开同花顺"));
  // Neither copying nor opening closes the dialog.
  EXPECT_TRUE(dialog->isVisibleTo(&window));

  // The guard turns null once the dialog is deleted; (5, 5) lands on the dimmed layer outside the
  // card.
  QPointer<StockDetailDialog> guard(dialog);
  QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));  // outside the card
  // Posted deferred deletions are run now so a delete-later has taken effect before the check.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(guard.isNull());
}

// Tab and Shift+Tab go round the dialog's own controls only: never the dimmed layer over the
// whole window (its outline would run round the window), never the window behind.
TEST(StockDetailDialog, TabVisitsOnlyTheDialogsControls) {
  // The mark follows keyboard focus; its target and outline are checked on every stop.
  FocusMark* mark = FocusMark::install();
  QWidget window;
  window.resize(1280, 900);
  auto* behind = new QPushButton(QStringLiteral("behind"), &window);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 5000));
  // As Tab would (the window gave it the focus already, unmarked).
  behind->clearFocus();
  // Focus is taken again with the Tab reason so the mark records it as keyboard focus.
  behind->setFocus(Qt::TabFocusReason);
  ASSERT_EQ(mark->target(), behind);
  snapshot::DashboardSnapshot snapshot = baseSnapshot();
  const store::ShadowRow row = shadowRow("000001", "平安银行", 70, 12.0, 12.0);
  snapshot.shadowRows = {row};
  QPointer<StockDetailDialog> dialog = showShadowDetail(&window, snapshot, row, 1, "高质量", {});
  ASSERT_TRUE(dialog);

  for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
    std::vector<QWidget*> stops;
    // Eight presses exceed the three stops, so wrapping past the last control is exercised both
    // ways.
    for (int i = 0; i < 8; ++i) {
      QTest::keyClick(QApplication::focusWidget(), key,
                      key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
      QWidget* focused = QApplication::focusWidget();
      ASSERT_NE(focused, nullptr);
      // The dialog widget itself is the dimmed full-window layer and must never take focus.
      ASSERT_NE(focused, dialog.data());
      ASSERT_TRUE(dialog->card()->isAncestorOf(focused)) << focused->metaObject()->className();
      EXPECT_EQ(mark->target(), focused);
      // An outline wider than half the window would mean it is drawn round the dimmed layer.
      EXPECT_LT(mark->outline()->width(), window.width() / 2);
      if (std::find(stops.begin(), stops.end(), focused) == stops.end()) stops.push_back(focused);
    }
    // The close button, "复制代码" and "打开同花顺".
    EXPECT_EQ(stops.size(), 3u);
  }

  // Closed, the keyboard is back where it was, marked as it was.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  // Escape closes the dialog; the wait lasts until it has been deleted.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog; }, 5000));
  EXPECT_TRUE(behind->hasFocus());
  EXPECT_EQ(mark->target(), behind);
}

TEST(StockDetailDialog, TheNoteFromTheHistoryIsPlainText) {
  QWidget window;
  window.resize(1280, 900);
  StockDetailDialog::Content content;
  content.code = QStringLiteral("000001");
  content.title = QStringLiteral("平安银行");
  // The note holds link and bold markup; the dialog must show it verbatim.
  content.note = QStringLiteral("<a href='http://x.example/'>点我</a><b>大</b>");
  auto* dialog = new StockDetailDialog(&window, content, {});
  QLabel* note = nullptr;
  for (QLabel* label : dialog->findChildren<QLabel*>()) {
    // Matching the raw string finds the label that was given the note unchanged.
    if (label->text() == content.note) note = label;
  }
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->textFormat(), Qt::PlainText);
  delete dialog;
}

TEST(StockDetailDialog, CopyNoticeDroppedForAClosedScreen) {
  std::vector<QString> notices;
  auto* screen = new QWidget;
  QPointer<QWidget> guard(screen);
  // The screen is deleted before the call, so the guard hands over a null pointer.
  delete screen;
  // The code still reaches the clipboard, but no notice is delivered for the closed screen.
  copyStockCode(guard.data(), QStringLiteral("600000"), [&](const QString& t) { notices.push_back(t); });
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("600000"));
  EXPECT_TRUE(notices.empty());
}

}  // namespace
}  // namespace zorvane::screens
