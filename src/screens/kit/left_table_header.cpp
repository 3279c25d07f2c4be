/*
 * Draws the column headings of a four-column layout that every watchlist row also uses.
 * tableColumns() builds the column layout once and shares it. cells() indents a row rectangle and
 * splits it into that layout's cells. paintEvent() writes each of the three labels into its cell,
 * using the column's own alignment.
 */
#include "screens/kit/left_table_header.h"

#include "screens/kit/cell_painter.h"
#include "screens/kit/palette.h"
#include "screens/kit/rail_empty.h"

#include <QPainter>

namespace zorvane::screens {

// The function-local static is built on the first call and shared by the header and every row, so
// changing a stretch here moves headings and values together.
const table::TableColumns& LeftTableHeader::tableColumns() {
  static const table::TableColumns columns(
      {
          table::TableColumns::relativeColumn(QString(), kFirstStretch),
          table::TableColumns::relativeColumn(QString(), kSecondStretch, Qt::AlignRight | Qt::AlignVCenter),
          table::TableColumns::relativeColumn(QString(), kThirdStretch, Qt::AlignRight | Qt::AlignVCenter),
          table::TableColumns::fixedColumn(QString(), kMenuWidth),
      },
      0, kColumnSpacing);
  return columns;
}

std::vector<QRect> LeftTableHeader::cells(const QRect& row) {
  // The row loses RailEmpty::kIndent (14) on the left and kRightPadding (4) on the right before it
  // is split, so a 300-wide row becomes 282 wide and starts at x = 14.
  return tableColumns().cells(row.adjusted(RailEmpty::kIndent, 0, -kRightPadding, 0));
}

LeftTableHeader::LeftTableHeader(const QString& first, const QString& second, const QString& third,
                                 QWidget* parent)
    : QWidget(parent), labels_{first, second, third} {
  setFixedHeight(kHeight);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void LeftTableHeader::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const auto cells = headingCells();
  const auto& columns = tableColumns().columns();
  // Only the three labels are painted; the fourth cell, the menu column, stays blank in the
  // heading.
  for (int i = 0; i < labels_.size(); ++i) {
    CellPainter::text(painter, cells[std::size_t(i)], labels_[i], Palette::boldFont(12),
                      Palette::secondaryGrey(), columns[std::size_t(i)].alignment);
  }
}

}  // namespace zorvane::screens
