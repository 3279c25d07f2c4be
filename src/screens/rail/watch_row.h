#pragma once

// One watchlist entry in the left rail, 42 high: name and code (with the pool rank), price and
// change in the 90 : 70 : 70 columns of LeftTableHeader, and a menu with "编辑" and "删除". The
// background tells whether the stock is in today's pool and which way it moves.

#include "analytics/watchlist_row.h"

#include <QColor>
#include <QWidget>

#include <functional>

namespace zorvane::screens {

class ElidedLabel;
class IconButton;

class WatchRow : public QWidget {
  Q_OBJECT

 public:
  WatchRow(const analytics::WatchlistRow& row, std::function<void()> edit,
           std::function<void()> remove, QWidget* parent = nullptr);

  // Faint red (in the pool, change 0 or above), faint green (in the pool, falling) or grey.
  static QColor background(const analytics::WatchlistRow& row);

  ElidedLabel* nameLabel() const { return name_; }
  ElidedLabel* rankLabel() const { return rank_; }
  ElidedLabel* priceLabel() const { return price_; }
  ElidedLabel* changeLabel() const { return change_; }
  IconButton* menuButton() const { return menu_; }

  static constexpr int kHeight = 42;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QColor background_;
  QWidget* nameColumn_;
  ElidedLabel* name_;
  ElidedLabel* rank_;
  ElidedLabel* price_;
  ElidedLabel* change_;
  IconButton* menu_;
};

}  // namespace zorvane::screens
