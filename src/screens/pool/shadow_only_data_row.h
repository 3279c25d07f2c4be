#pragma once

// One candidate of the shadow table (58 high): rank, stock, score with a tier-coloured bar,
// price, change, reference buy point, no-chase line, invalidation price and the execution badge.
// The whole row is clickable.

#include "screens/table/table_declaration.h"
#include "screens/table/table_text.h"
#include "store/shadow_row.h"

#include <QStringList>
#include <QWidget>

#include <functional>

namespace zorvane::snapshot {
struct DashboardSnapshot;
}

namespace zorvane::screens {

class ShadowOnlyDataRow : public QWidget {
 public:
  ShadowOnlyDataRow(int rank, const store::ShadowRow& row, double referenceScore,
                    QWidget* parent = nullptr);

  // Called when the row is clicked.
  void setOnClick(std::function<void()> onClick) { onClick_ = std::move(onClick); }
  // Called with the global position on a right-click (the copy menu); the click is unaffected.
  void setOnContextMenu(std::function<void(const QPoint&)> onMenu) { onMenu_ = std::move(onMenu); }

  // A candidate as the table sees it: its rank in the pool and the score that fills a bar.
  struct Entry {
    int rank = 0;
    const store::ShadowRow* row = nullptr;
    double referenceScore = 1;
  };
  // The shadow table's columns: 排名, 股票, 评分 (with a bar in the tier colour), 现价, 涨跌幅,
  // 参考买点, 不追高, 失效价 and the execution badge 执行.
  static const table::TableDeclaration<Entry>& table();
  // The entries of the pool positions (0-based), each ranked by its position + 1.
  static std::vector<Entry> entries(const snapshot::DashboardSnapshot& snapshot,
                                    const std::vector<std::size_t>& positions);
  // The cell texts of those entries, and of the whole pool in pool order.
  static table::TableText tableText(const snapshot::DashboardSnapshot& snapshot,
                                    const std::vector<std::size_t>& positions);
  static table::TableText poolText(const snapshot::DashboardSnapshot& snapshot);

  // Paints the row's cells into `rect` (without background or separator).
  static void paintCells(QPainter& painter, const QRect& rect, int rank,
                         const store::ShadowRow& row, double referenceScore);
  // The filled share of the score bar: score / reference, clamped to 0..1.
  static double barFraction(double score, double referenceScore);
  // The first row's score when the pool is not empty and it is above 0, else 1.
  static double referenceScore(const snapshot::DashboardSnapshot& snapshot);

  static constexpr int kHeight = 58;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  int rank_;
  store::ShadowRow row_;
  double referenceScore_;
  bool pressed_ = false;
  bool hovered_ = false;
  std::function<void()> onClick_;
  std::function<void(const QPoint&)> onMenu_;
};

}  // namespace zorvane::screens
