/*
 * Maps an issue level to an icon name and a colour, and declares the two-column issue table: a
 * fixed column that paints the icon and then the bold title in the level's colour, and a detail
 * column in grey taking the remaining width. The level reaches the painter through the cell's
 * colour, which the cell function sets and the custom painter reads back.
 */
#include "screens/status/system_issue_tile.h"

#include "screens/kit/cell_painter.h"
#include "screens/kit/palette.h"
#include "screens/page/qt_text.h"

#include <QPainter>

namespace zorvane::screens {

using screens::CellPainter;
using screens::Palette;

// Info and any value matching no case leave the switch and fall through to the final return, so
// every level gets an icon.
QString SystemIssueTile::iconFor(analytics::IssueLevel level) {
  switch (level) {
    case analytics::IssueLevel::error:
      return QStringLiteral("error_outline");
    case analytics::IssueLevel::warning:
      return QStringLiteral("warning");
    case analytics::IssueLevel::info:
      break;
  }
  return QStringLiteral("info");
}

// The same fallthrough gives blue for info and for any unmatched level.
QColor SystemIssueTile::colorFor(analytics::IssueLevel level) {
  switch (level) {
    case analytics::IssueLevel::error:
      return Palette::green();
    case analytics::IssueLevel::warning:
      return Palette::amber();
    case analytics::IssueLevel::info:
      break;
  }
  return Palette::blue();
}

const table::TableDeclaration<analytics::SystemIssue>& SystemIssueTile::table() {
  using table::CellWeight;
  using table::TableCell;
  using Issue = analytics::SystemIssue;
  static const table::TableDeclaration<Issue> declaration(
      QStringLiteral("系统问题诊断"),
      {
          // The level's icon, then the title in the level's colour.
          {.heading = QStringLiteral("问题"),
           .width = 20 + 10 + kTitleWidth,
           .fixed = true,
           .cell = [](const Issue& issue) {
             return TableCell::plain(toQString(issue.title), colorFor(issue.level));
           },
           .paint =
               [](QPainter& painter, const QRect& rect, const Issue& issue, const TableCell& cell) {
                 // The icon is drawn at size 20 in a 20-wide box at the cell's left edge, in the
                 // colour set by the cell function.
                 CellPainter::icon(painter, QRect(rect.left(), rect.top(), 20, rect.height()),
                                   iconFor(issue.level), 20, cell.color);
                 // The title starts 30 pixels in; the text comes from the cell function, so
                 // copying yields the same title as the one painted.
                 CellPainter::text(painter,
                                   QRect(rect.left() + 20 + 10, rect.top(), kTitleWidth, rect.height()),
                                   cell.text, Palette::boldFont(13), cell.color);
               }},
          {.heading = QStringLiteral("详情"),
           .width = 1,
           .cell = [](const Issue& issue) { return TableCell::plain(toQString(issue.detail)); },
           .look = {12, CellWeight::Regular, Palette::secondaryGrey()}},
      },
      16, 12);
  return declaration;
}

void SystemIssueTile::paint(QPainter& painter, const QRect& rect,
                            const analytics::SystemIssue& issue) {
  table().paint(painter, rect, issue);
}

}  // namespace zorvane::screens
