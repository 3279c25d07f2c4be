/*
 * Declares the review-record table once. Each column maps a pointer to a ShadowHistoryRecord onto
 * a TableCell, which is used for display, sorting and copying; some columns also style or paint
 * that cell themselves. The four T+n columns come from one helper fed with member pointers, so
 * they differ only in which return and which presence flag they read.
 */
#include "screens/history/review_record_row.h"

#include "screens/history/return_text.h"
#include "screens/kit/cell_painter.h"
#include "screens/kit/palette.h"
#include "screens/page/qt_text.h"
#include "store/text_formats.h"

#include <optional>

namespace zorvane::screens {

namespace {

using ReviewEntry = ReviewRecordRow::Entry;
using table::CellWeight;
using table::SortFirst;
using table::TableCell;
using table::TableColumn;

// Builds one return column from a pair of member pointers, e.g. &Record::t3Return with
// &Record::hasT3. Both lambdas capture the pointers by value, so the column stays valid after this
// helper returns.
TableColumn<ReviewEntry> _returnColumn(const char* heading, double effectiveness::ShadowHistoryRecord::*value,
                                 bool effectiveness::ShadowHistoryRecord::*present) {
  return {.heading = QString::fromUtf8(heading),
          .width = 10,
          .cell =
              [value, present](const ReviewEntry& e) {
                const double figure = e->*value;
                const bool shown = e->*present;
                // An absent return passes std::nullopt instead of its figure, so whatever number
                // is stored for a missing return never becomes the cell's value; the text is then
                // the dash.
                return TableCell::percent(ReturnText::text(figure, shown),
                                          shown ? std::optional<double>(figure) : std::nullopt,
                                          ReturnText::color(figure, shown));
              },
          .paint =
              [value, present](QPainter& painter, const QRect& rect, const ReviewEntry& e,
                               const TableCell&) { ReturnText::paint(painter, rect, e->*value, e->*present); },
          .sort = SortFirst::Descending};
}

}  // namespace

const table::TableDeclaration<ReviewEntry>& ReviewRecordRow::table() {
  using Record = effectiveness::ShadowHistoryRecord;
  // A function-local static is built on the first call and shared by every later caller, the
  // panel's rows and its copy text alike. Its lambdas therefore hold no per-call state.
  static const table::TableDeclaration<ReviewEntry> declaration(
      QStringLiteral("推荐复盘明细"),
      {
          {.heading = QStringLiteral("日期"),
           .width = 14,
           .cell = [](const ReviewEntry& e) { return TableCell::time(toQString(e->tradeDate)); },
           .sort = SortFirst::Descending},
          {.heading = QStringLiteral("排名"),
           .width = 56,
           .fixed = true,
           .cell =
               [](const ReviewEntry& e) {
                 // The text reads "#3" while the cell carries the bare integer 3 as its value.
                 return TableCell::integer(QStringLiteral("#") + QString::number(e->rank), e->rank);
               },
           .look = {13, CellWeight::Bold},
           .sort = SortFirst::Ascending},
          {.heading = QStringLiteral("股票"),
           .width = 22,
           .cell = [](const ReviewEntry& e) { return TableCell::plain(toQString(e->name)); },
           .code = [](const ReviewEntry& e) { return TableCell::code(toQString(e->code)); },
           .sort = SortFirst::Ascending},
          {.heading = QStringLiteral("评分"),
           .width = 10,
           .cell =
               [](const ReviewEntry& e) {
                 // The same precision, 2, goes into both the formatted text and the cell's figure,
                 // so the shown digits and the stored precision agree.
                 return TableCell::figure(toQString(store::formatNumber(e->score, 2)),
                                          e->score, 2);
               },
           .sort = SortFirst::Descending},
          _returnColumn("T+1", &Record::t1Return, &Record::hasT1),
          _returnColumn("T+3", &Record::t3Return, &Record::hasT3),
          _returnColumn("T+5", &Record::t5Return, &Record::hasT5),
          _returnColumn("T+10", &Record::t10Return, &Record::hasT10),
          {.heading = QStringLiteral("买点"),
           .width = 22,
           .cell = [](const ReviewEntry& e) { return TableCell::plain(toQString(e->buyableSummary)); },
           .look = {12, CellWeight::Regular, Palette::secondaryGrey()},
           .sort = SortFirst::Ascending},
      });
  return declaration;
}

}  // namespace zorvane::screens
