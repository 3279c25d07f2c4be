/*
 * Computes the next sort state for a heading click and the stable row order for a state. order
 * sorts row positions rather than cells, so callers map them back onto their rows. The comparator
 * ranks missing cells after present ones before any direction applies.
 */
#include "screens/table/table_sort.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace zorvane::screens::table {

namespace {

// A numeric cell is missing when it has no number or holds NaN; any other cell is missing when its
// text is blank or TableCell::showsNoValue accepts it.
bool _missing(const TableCell& cell) {
  if (cell.numeric()) {
    return !cell.number || std::isnan(*cell.number);
  }
  return cell.text.trimmed().isEmpty() || TableCell::showsNoValue(cell.text);
}

// Chinese texts in pinyin order, as a Chinese reader looks them up.
const QCollator& _chineseCollator() {
  static const QCollator collator = [] {
    QCollator c(QLocale(QLocale::Chinese, QLocale::China));
    return c;
  }();
  return collator;
}

}  // namespace

TableSort TableSort::afterClick(int clicked, SortFirst first) const {
  if (first == SortFirst::None) {
    return *this;
  }
  const bool firstDescending = first == SortFirst::Descending;
  // e.g. with Descending first on column 2: from -1 a click gives {2, descending}, a second gives
  // {2, ascending}, a third gives the default {-1}.
  if (column != clicked) {
    return {clicked, firstDescending};
  }
  if (descending == firstDescending) {
    return {clicked, !firstDescending};
  }
  return {};
}

std::vector<std::size_t> TableSort::order(const std::vector<TableCell>& cells) const {
  std::vector<std::size_t> positions(cells.size());
  std::iota(positions.begin(), positions.end(), std::size_t(0));
  if (!active()) {
    return positions;
  }
  const bool down = descending;
  std::stable_sort(positions.begin(), positions.end(), [&](std::size_t a, std::size_t b) {
    const TableCell& left = cells[a];
    const TableCell& right = cells[b];
    const bool leftMissing = _missing(left);
    const bool rightMissing = _missing(right);
    // Two missing cells compare equal, so stable_sort keeps them in table order.
    if (leftMissing || rightMissing) {
      return !leftMissing && rightMissing;
    }
    if (left.numeric() && right.numeric()) {
      return down ? *left.number > *right.number : *left.number < *right.number;
    }
    // Names and other texts in the Chinese collation; codes and times in their own order.
    const bool collated = left.kind == TableCell::Kind::Text && right.kind == TableCell::Kind::Text;
    const int compared =
        collated ? _chineseCollator().compare(left.text, right.text) : left.text.compare(right.text);
    return down ? compared > 0 : compared < 0;
  });
  return positions;
}

}  // namespace zorvane::screens::table
