#pragma once

// One manual position in the left rail, 62 high: name, code and "止损 … · 数量 …" on the left,
// the buy price on the right (red when open, grey when closed), and a menu with "编辑" and "删除".

#include "store/holding_row.h"

#include <QWidget>

#include <functional>

namespace zorvane::screens {

class ElidedLabel;
class IconButton;

class HoldingRowTile : public QWidget {
  Q_OBJECT

 public:
  HoldingRowTile(const store::HoldingRow& row, std::function<void()> edit, std::function<void()> remove,
                 QWidget* parent = nullptr);

  // "止损 " + the hard stop with three decimals + " · " + the share text.
  static QString stopLine(const store::HoldingRow& row);

  ElidedLabel* nameLabel() const { return name_; }
  ElidedLabel* codeLabel() const { return code_; }
  ElidedLabel* stopLabel() const { return stop_; }
  ElidedLabel* priceLabel() const { return price_; }
  IconButton* menuButton() const { return menu_; }

  static constexpr int kHeight = 62;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ElidedLabel* name_;
  ElidedLabel* code_;
  ElidedLabel* stop_;
  ElidedLabel* price_;
  IconButton* menu_;
};

}  // namespace zorvane::screens
