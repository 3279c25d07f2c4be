/*
 * Tests the smaller pieces of the shadow views. ShadowTier labels a row by its rank first, then by
 * its flags or an exact evidence level. ShadowOnlyDataRow scales its score bar against the first
 * row's score. MetricStrip counts its four values over the top ten rows and wraps each caption
 * onto at most two lines without losing text. ShadowOnlyPanel shows an empty text or at most ten
 * clickable rows, and each row opens a detail dialog.
 */
#include "screens/dashboard/metric_card.h"
#include "screens/dashboard/metric_strip.h"
#include "screens/kit/elided_label.h"
#include "screens/kit/palette.h"
#include "screens/pool/shadow_only_data_row.h"
#include "screens/pool/shadow_only_panel.h"
#include "screens/pool/shadow_tier.h"
#include "screens/report_snapshots.h"
#include "screens/stock_detail/stock_detail_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QTest>

namespace zorvane::screens {
namespace {

using namespace testing;

// The cases show the order of the rules. Ranks 1 and 3 are always 高质量 in red, whatever the flags
// or evidence. Past that rank, any flag (even the text "null") or evidence exactly "medium" or
// "low" gives amber 波动增大. Anything else gives blue 等回踩, so "MEDIUM" and " medium" do not match.
TEST(ShadowTier, RankThenFlagsOrExactEvidenceLevel) {
  struct Case {
    int rank;
    std::vector<std::string> flags;
    std::string evidence;
    const char* label;
    QColor colour;
  };
  const std::vector<Case> cases = {
      {3, {"放量"}, "unknown", "高质量", Palette::red()},
      {1, {}, "low", "高质量", Palette::red()},
      {4, {}, "medium", "波动增大", Palette::amber()},
      {4, {}, "low", "波动增大", Palette::amber()},
      {7, {"null"}, "high", "波动增大", Palette::amber()},
      {4, {}, "unknown", "等回踩", Palette::blue()},
      {4, {}, "MEDIUM", "等回踩", Palette::blue()},
      {12, {}, " medium", "等回踩", Palette::blue()},
  };
  for (const Case& c : cases) {
    // The rank is passed separately to ShadowTier::of, so one base row serves every case, with
    // only its flags and evidence changed.
    store::ShadowRow row = shadowRow("600000", "A", 1, 1);
    row.flags = c.flags;
    row.evidenceLevel = c.evidence;
    const ShadowTier tier = ShadowTier::of(c.rank, row);
    EXPECT_EQ(tier.label, QString::fromUtf8(c.label)) << c.rank << " " << c.evidence;
    EXPECT_EQ(tier.color, c.colour) << c.rank << " " << c.evidence;
  }
}

TEST(ShadowOnlyDataRow, ScoreBarAgainstReferenceScore) {
  // The fraction is score / reference clamped to [0, 1]: 0.5/1 = 0.5, 40/80 = 0.5, 95/80 is capped
  // at 1, and -4/80 is raised to 0.
  EXPECT_DOUBLE_EQ(ShadowOnlyDataRow::barFraction(0.5, 1), 0.5);
  EXPECT_DOUBLE_EQ(ShadowOnlyDataRow::barFraction(3, 1), 1.0);
  EXPECT_DOUBLE_EQ(ShadowOnlyDataRow::barFraction(95, 80), 1.0);  // higher than the first row
  EXPECT_DOUBLE_EQ(ShadowOnlyDataRow::barFraction(-4, 80), 0.0);
  EXPECT_DOUBLE_EQ(ShadowOnlyDataRow::barFraction(40, 80), 0.5);

  snapshot::DashboardSnapshot snapshot = baseSnapshot();
  // The reference is the first row's score only when it is positive; an empty pool, a score of 0
  // and a score of -3 all fall back to 1.0.
  EXPECT_DOUBLE_EQ(ShadowOnlyDataRow::referenceScore(snapshot), 1.0);  // empty pool
  snapshot.shadowRows = {shadowRow("1", "A", 0, 1), shadowRow("2", "B", 50, 1)};
  EXPECT_DOUBLE_EQ(ShadowOnlyDataRow::referenceScore(snapshot), 1.0);  // first score 0
  snapshot.shadowRows[0].score = -3;
  EXPECT_DOUBLE_EQ(ShadowOnlyDataRow::referenceScore(snapshot), 1.0);
  snapshot.shadowRows[0].score = 82.5;
  EXPECT_DOUBLE_EQ(ShadowOnlyDataRow::referenceScore(snapshot), 82.5);
}

// Collects the shown value of each card in strip order.
std::vector<QString> cardValues(const MetricStrip& strip) {
  std::vector<QString> values;
  for (MetricCard* card : strip.cards()) {
    values.push_back(card->value());
  }
  return values;
}

TEST(MetricStrip, CountsOverTheTopTen) {
  MetricStrip strip;
  strip.setSnapshot(share(baseSnapshot()));
  EXPECT_EQ(cardValues(strip), (std::vector<QString>{"0", "0", "0", "0"}));
  EXPECT_EQ(strip.cards()[0]->title(), QStringLiteral("影子买点内"));
  EXPECT_EQ(strip.cards()[2]->title(), QStringLiteral("影子 Top10"));
  // The fourth card, the risk count, takes the dark red tone.
  EXPECT_EQ(strip.cards()[3]->tone(), Palette::darkRed());

  snapshot::DashboardSnapshot snapshot = baseSnapshot();
  snapshot.shadowRows = {
      shadowRow("1", "A", 9, 10.0, 10.0),             // 买点内
      shadowRow("2", "B", 8, 10.5, 10.0, 12.0),       // 等回踩
      shadowRow("3", "C", 7, 12.5, 10.0, 12.0),       // 已追高
  };
  snapshot.shadowRows[0].flags = {"异常"};
  strip.setSnapshot(share(snapshot));
  // Per the row notes, one row is in the buy zone and one waits for a pullback. All three rows
  // fall in the top ten. Two are risky: the chased row C, and row A through its 异常 flag.
  EXPECT_EQ(cardValues(strip), (std::vector<QString>{"1", "1", "3", "2"}));

  snapshot.shadowRows = numberedPool(25);
  strip.setSnapshot(share(snapshot));
  // With 25 rows, the top-ten card is capped at 10.
  EXPECT_EQ(strip.cards()[2]->value(), QStringLiteral("10"));
}

TEST(MetricStrip, CaptionsAreReadableAtTheMinimumWindowWidth) {
  // The strip's width in a 1280 window: less the rail and the page margins.
  MetricStrip strip;
  // 1280 - 262 - 36 gives a strip 982 px wide.
  strip.resize(1280 - 262 - 36, MetricStrip::kHeight);
  strip.show();
  QApplication::processEvents();
  for (MetricCard* card : strip.cards()) {
    const int width = card->captionWidth();
    ASSERT_GT(width, 40);
    // Each caption must wrap into at most two lines, lose no characters, and have every line fit
    // the card's caption width.
    const QStringList lines = MetricCard::captionLines(card->caption(), MetricCard::captionFont(), width);
    EXPECT_LE(lines.size(), 2);
    EXPECT_EQ(lines.join(QString()), card->caption());  // nothing cut
    for (const QString& line : lines) {
      EXPECT_LE(QFontMetrics(MetricCard::captionFont()).horizontalAdvance(line), width)
          << line.toStdString();
    }
  }
  // At 1280 the risk caption breaks between its items, not before its last character.
  MetricCard* riskCard = strip.cards()[3];
  // The break falls after the second slash, so 异常标记 stays whole on the second line.
  EXPECT_EQ(MetricCard::captionLines(riskCard->caption(), MetricCard::captionFont(), riskCard->captionWidth()),
            (QStringList{QStringLiteral("已追高/已失效/"), QStringLiteral("异常标记")}));
  // No caption leaves one character alone on its second line, at any width.
  for (MetricCard* card : strip.cards()) {
    // Widths 100, 107 up to 198 are tried, 15 in all, and none may leave a single character alone
    // on the second line.
    for (int width = 100; width <= 200; width += 7) {
      const QStringList lines = MetricCard::captionLines(card->caption(), MetricCard::captionFont(), width);
      if (lines.size() == 2) {
        EXPECT_GT(lines[1].size(), 1) << card->caption().toStdString() << " at " << width;
      }
    }
  }
  // A narrow room breaks the risk caption onto two lines instead of cutting it.
  const QString risk = QStringLiteral("已追高/已失效/异常标记");
  // Even at 90 px the risk caption takes two lines and keeps every character.
  const QStringList two = MetricCard::captionLines(risk, MetricCard::captionFont(), 90);
  ASSERT_EQ(two.size(), 2);
  EXPECT_EQ(two.join(QString()), risk);
}

TEST(ShadowOnlyPanel, EmptyPoolShowsItsTextAndCaption) {
  ShadowOnlyPanel panel{screens::PageActions{}};
  snapshot::DashboardSnapshot snapshot = baseSnapshot();
  // The footer shows the formal generation time with the T replaced by a space and cut to minutes,
  // while the caption shows the "-" data day as it is.
  snapshot.reportDate = "-";
  snapshot.generatedAt = "-";
  snapshot.formalGeneratedAt = "2026-05-08T09:31:00.000";
  panel.setSnapshot(share(snapshot));
  EXPECT_TRUE(panel.rows().empty());
  EXPECT_FALSE(panel.emptyLabel()->isHidden());
  EXPECT_EQ(panel.emptyLabel()->text(), QStringLiteral("今天没有影子候选"));
  EXPECT_EQ(panel.caption()->text(), QStringLiteral("数据日：-    仅影子推荐模式"));
  EXPECT_TRUE(panel.footer()->text().endsWith(QStringLiteral("数据时间：2026-05-08 09:31")));
}

TEST(ShadowOnlyPanel, ShowsAtMostTenRowsAndRebuildsOnNewSnapshot) {
  ShadowOnlyPanel panel{screens::PageActions{}};
  snapshot::DashboardSnapshot snapshot = baseSnapshot();
  snapshot.shadowRows = numberedPool(14);
  panel.setSnapshot(share(snapshot));
  // Fourteen rows are cut to ten, and a new snapshot rebuilds the panel to three rows.
  EXPECT_EQ(panel.rows().size(), 10u);
  EXPECT_TRUE(panel.emptyLabel()->isHidden());
  snapshot.shadowRows = numberedPool(3);
  panel.setSnapshot(share(snapshot));
  EXPECT_EQ(panel.rows().size(), 3u);
}

TEST(ShadowOnlyPanel, ClickingARowOpensItsDetailDialog) {
  QWidget window;
  window.resize(1280, 900);
  auto* panel = new ShadowOnlyPanel(screens::PageActions{}, &window);
  panel->resize(1000, ShadowOnlyPanel::kHeight);
  snapshot::DashboardSnapshot snapshot = baseSnapshot();
  snapshot.shadowRows = numberedPool(6);
  // Row 5 has a rank past the top three and "low" evidence, so its subtitle reads 波动增大. Its code
  // is 600004.
  snapshot.shadowRows[4].evidenceLevel = "low";
  panel->setSnapshot(share(snapshot));
  window.show();
  QTest::mouseClick(panel->rows()[4], Qt::LeftButton);
  std::vector<StockDetailDialog*> dialogs;
  for (QWidget* child : window.findChildren<QWidget*>()) {
    if (auto* dialog = dynamic_cast<StockDetailDialog*>(child)) {
      dialogs.push_back(dialog);
    }
  }
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0]->content().subtitle, QStringLiteral("影子系统 · 排名 5 · 波动增大"));
  EXPECT_EQ(dialogs[0]->content().code, QStringLiteral("600004"));
}

}  // namespace
}  // namespace zorvane::screens
