#pragma once

// The column heading of the left rail's watchlist, 30 high: three labels in the relative widths
// 90 : 70 : 70 (left, right, right aligned), then the room of the rows' menu button. The
// watchlist rows place their cells with the same column layout (tableColumns()), so the values
// sit under their headings.

#include "screens/table/table_columns.h"

#include <QString>
#include <QStringList>
#include <QWidget>

namespace zorvane::screens {

class LeftTableHeader : public QWidget {
  Q_OBJECT

 public:
  LeftTableHeader(const QString& first, const QString& second, const QString& third,
                  QWidget* parent = nullptr);

  QStringList labels() const { return labels_; }

  // 名称 90 (left), 最新价 70 (right), 涨跌幅 70 (right), the menu button (fixed kMenuWidth);
  // the headings of this layout are empty: each header and row brings its own texts.
  static const table::TableColumns& tableColumns();
  // The cells of a heading or watchlist row `row`: indented like the rail's rows on the left,
  // kRightPadding on the right.
  static std::vector<QRect> cells(const QRect& row);
  // The heading cells as painted.
  std::vector<QRect> headingCells() const { return cells(rect()); }

  static constexpr int kHeight = 30;
  static constexpr int kFirstStretch = 90;
  static constexpr int kSecondStretch = 70;
  static constexpr int kThirdStretch = 70;
  // Width of the menu button column at the end of every watchlist row.
  static constexpr int kMenuWidth = 26;
  static constexpr int kColumnSpacing = 6;
  static constexpr int kRightPadding = 4;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QStringList labels_;
};

}  // namespace zorvane::screens
