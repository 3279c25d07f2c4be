// Shadow pool page over a generated pool of 5,000 rows: the time from a change (one search
// character typed, a limit chip chosen, a heading clicked) to the repainted page.

#include "screens/pool/pool_search_field.h"
#include "screens/pool/shadow_only_header.h"
#include "screens/pool/shadow_pool_page.h"
#include "screens/table/painted_row_list.h"
#include "screens/table/table_header.h"
#include "snapshot/dashboard_snapshot.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace zorvane;

// Codes are 600000 plus the index, and the score falls 0.01 per row, so pool order is also score
// order. The change ranges from -10 to +10, and every seventh row carries a flag.
std::shared_ptr<const snapshot::DashboardSnapshot> _pool(int count) {
  snapshot::DashboardSnapshot snapshot = snapshot::DashboardSnapshot::empty();
  snapshot.reportDate = "2026-05-08";
  for (int i = 0; i < count; ++i) {
    store::ShadowRow row;
    row.code = std::to_string(600000 + i);
    row.name = "候选股票" + std::to_string(i);
    row.score = 95.0 - i * 0.01;
    row.price = 10.0 + (i % 50) * 0.1;
    row.pctChange = (i % 21) - 10.0;
    row.entryTarget = 12.0;
    row.noChaseAbove = 13.5;
    row.invalidBelow = 10.5;
    if (i % 7 == 0) {
      row.flags = {"放量"};
    }
    snapshot.shadowRows.push_back(std::move(row));
  }
  return std::make_shared<const snapshot::DashboardSnapshot>(std::move(snapshot));
}

struct Fixture {
  // A fixed width of 1400 keeps the layout and the painted area the same in every run.
  Fixture() : page(screens::PageActions{}) {
    page.resize(1400, page.height());
    page.setSnapshot(_pool(5000));
    page.show();
    // An offscreen image the size of the page; rendering into it makes each iteration pay for
    // painting as well as rebuilding.
    image = QImage(page.size(), QImage::Format_ARGB32_Premultiplied);
  }

  void repaint() {
    QPainter painter(&image);
    page.render(&painter);
  }

  screens::ShadowPoolPage page;
  QImage image;
};

void BM_TypeSearchCharacter(benchmark::State& state) {
  Fixture fixture;
  fixture.page.setLimit(std::nullopt);  // "全部": the search runs over all 5,000 rows
  QLineEdit* edit = fixture.page.searchField()->lineEdit();
  // Each step adds one character, narrowing the match. The empty string at the end clears the
  // search, so the cycle starts again from the full pool.
  const QString texts[] = {QStringLiteral("6"), QStringLiteral("60"), QStringLiteral("600"),
                           QStringLiteral("6001"), QStringLiteral("60012"), QString()};
  std::size_t i = 0;
  for (auto _ : state) {
    edit->setText(texts[i++ % std::size(texts)]);  // the field's change signal rebuilds the page
    fixture.repaint();
  }
}
BENCHMARK(BM_TypeSearchCharacter)->Unit(benchmark::kMillisecond);

void BM_SwitchLimitChip(benchmark::State& state) {
  Fixture fixture;
  const auto& chips = fixture.page.chips();
  std::size_t i = 0;
  for (auto _ : state) {
    // Walks through the chips in turn, so every iteration changes the limit.
    chips[i++ % chips.size()]->click();
    fixture.repaint();
  }
}
BENCHMARK(BM_SwitchLimitChip)->Unit(benchmark::kMillisecond);

void BM_ReloadKeepsState(benchmark::State& state) {
  Fixture fixture;
  fixture.page.setLimit(std::nullopt);
  fixture.page.setSearchText(QStringLiteral("6001"));
  // The same pointer is passed every time, so this measures setSnapshot keeping the limit and
  // search and refiltering, without building the pool again.
  auto snapshot = _pool(5000);
  for (auto _ : state) {
    fixture.page.setSnapshot(snapshot);
    fixture.repaint();
  }
}
BENCHMARK(BM_ReloadKeepsState)->Unit(benchmark::kMillisecond);

void BM_ClickHeading(benchmark::State& state) {
  Fixture fixture;
  fixture.page.setLimit(std::nullopt);  // "全部": all 5,000 rows are sorted
  screens::table::TableHeader* header = fixture.page.header();
  // 涨跌幅, 评分, 股票 in turn: each click sorts by a figure or the code, or restores the pool order.
  const int columns[] = {4, 4, 4, 2, 1};
  std::size_t i = 0;
  for (auto _ : state) {
    // Goes through the five entries in turn, so column 4 is clicked three times in a row before
    // columns 2 and 1.
    const QPoint at = header->headingCells()[std::size_t(columns[i++ % std::size(columns)])].center();
    // A release at the cell's centre is sent straight to the header, so no press event or real
    // pointer is needed.
    QMouseEvent release(QEvent::MouseButtonRelease, at, header->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(header, &release);
    fixture.repaint();
  }
}
BENCHMARK(BM_ClickHeading)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // With no display, Qt's offscreen platform lets the benchmark run headless; a platform set by
  // the caller is kept.
  if (std::getenv("DISPLAY") == nullptr && std::getenv("QT_QPA_PLATFORM") == nullptr) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  }
  QApplication app(argc, argv);
  // QApplication removes the Qt options it recognises from argv first, so the benchmark library
  // sees only the rest.
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
