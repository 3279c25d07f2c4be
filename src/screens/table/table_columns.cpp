/*
 * Splits a row rectangle into column cells. Fixed columns take their pixels, and relative columns
 * share, in proportion to their width, whatever the side padding, the gaps and the fixed columns
 * leave.
 */
#include "screens/table/table_columns.h"

#include <cmath>

namespace zorvane::screens::table {

TableColumns::TableColumns(std::initializer_list<Column> columns, int sidePadding, int gap)
    : columns_(columns), sidePadding_(sidePadding), gap_(gap) {}

TableColumns::TableColumns(std::vector<Column> columns, int sidePadding, int gap)
    : columns_(std::move(columns)), sidePadding_(sidePadding), gap_(gap) {}

std::vector<QRect> TableColumns::cells(const QRect& row) const {
  std::vector<QRect> result;
  result.reserve(columns_.size());
  const int n = int(columns_.size());
  // For a 400-pixel row with padding 16, gap 8 and three columns: 400 - 32 - 16 = 352.
  const double inner = row.width() - 2.0 * sidePadding_ - gap_ * std::max(0, n - 1);
  double fixedTotal = 0;
  double shares = 0;
  for (const Column& column : columns_) {
    (column.fixed ? fixedTotal : shares) += column.width;
  }
  // When the fixed columns need more than the inner width, relative columns get 0 and fixed
  // columns keep their pixels, so cells can run past the row.
  const double free = std::max(0.0, inner - fixedTotal);
  double x = row.left() + sidePadding_;
  for (const Column& column : columns_) {
    const double width = column.fixed ? column.width : (shares > 0 ? free * column.width / shares : 0);
    // Both edges are rounded from the running double x, so rounding never builds up along the row
    // and neighbouring cells stay exactly one gap apart.
    const int left = int(std::lround(x));
    const int right = int(std::lround(x + width));
    result.emplace_back(left, row.top(), std::max(0, right - left), row.height());
    x += width + gap_;
  }
  return result;
}

}  // namespace zorvane::screens::table
