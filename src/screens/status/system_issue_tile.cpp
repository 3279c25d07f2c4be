#include "screens/status/system_issue_tile.h"

#include "screens/kit/cell_painter.h"
#include "screens/kit/palette.h"

#include <QPainter>

namespace zorvane::screens {

using screens::CellPainter;
using screens::Palette;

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

void SystemIssueTile::paint(QPainter& painter, const QRect& rect,
                            const analytics::SystemIssue& issue) {
  const QColor color = colorFor(issue.level);
  QRect cell = rect.adjusted(16, 0, -16, 0);
  CellPainter::icon(painter, QRect(cell.left(), cell.top(), 20, cell.height()),
                    iconFor(issue.level), 20, color);
  cell.setLeft(cell.left() + 20 + 10);
  CellPainter::text(painter, QRect(cell.left(), cell.top(), kTitleWidth, cell.height()),
                    QString::fromStdString(issue.title), Palette::boldFont(13), color);
  cell.setLeft(cell.left() + kTitleWidth + 12);
  CellPainter::text(painter, cell, QString::fromStdString(issue.detail), Palette::font(12),
                    Palette::secondaryGrey());
}

}  // namespace zorvane::screens
