#pragma once

// One alert: its icon (18 pixels, in the alert's colour) on the left; to its right the title
// (heavy 12-pixel, in the alert's colour) with the time at the right end of the same line, and
// below the detail (11-pixel secondary grey). Every line is cut with an ellipsis, so the tile
// keeps its height. Clicking it does nothing.

#include "screens/table/table_cell.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <vector>

namespace zorvane::analytics {
struct AlertRow;
}

namespace zorvane::screens {

class ElidedLabel;

class AlertTile : public QWidget {
  Q_OBJECT

 public:
  AlertTile(const QString& icon, const QString& title, const QString& detail, const QString& time,
            const QColor& color, QWidget* parent = nullptr);
  explicit AlertTile(const analytics::AlertRow& row, QWidget* parent = nullptr);

  // Shows the alert table's cells of `row`.
  AlertTile(const analytics::AlertRow& row, const std::vector<table::TableCell>& cells,
            QWidget* parent = nullptr);

  ElidedLabel* titleLabel() const { return title_; }
  ElidedLabel* detailLabel() const { return detail_; }
  ElidedLabel* timeLabel() const { return time_; }

  static constexpr int kHeight = 52;

 private:
  ElidedLabel* title_;
  ElidedLabel* time_;
  ElidedLabel* detail_;
};

}  // namespace zorvane::screens
