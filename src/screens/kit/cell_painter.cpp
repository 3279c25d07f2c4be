/*
 * Stateless drawing helpers for table cells. text elides a line to the cell; fittedText shrinks
 * the font first and then calls text. badge sizes a pill with badgeWidth and draws its icon and
 * label through icon and text, and stockCell stacks a name line over a code line. badge saves and
 * restores the painter, while the other helpers leave their font and pen set on it.
 */
#include "screens/kit/cell_painter.h"

#include "screens/kit/material_icons.h"
#include "screens/kit/palette.h"

#include <QFontMetrics>
#include <QPainter>

namespace zorvane::screens {

namespace {

constexpr int kBadgeHeight = 25;
constexpr int kBadgePadding = 8;
constexpr int kBadgeIconSize = 13;
constexpr int kBadgeIconGap = 4;

}  // namespace

void CellPainter::text(QPainter& painter, const QRect& cell, const QString& text,
                       const QFont& font, const QColor& color, Qt::Alignment alignment) {
  // A zero or negative width draws nothing at all rather than a bare ellipsis.
  if (cell.width() <= 0) {
    return;
  }
  painter.setFont(font);
  painter.setPen(color);
  const QFontMetrics metrics(font);
  painter.drawText(cell, int(alignment) | Qt::TextSingleLine,
                   metrics.elidedText(text, Qt::ElideRight, cell.width()));
}

void CellPainter::fittedText(QPainter& painter, const QRect& cell, const QString& text,
                             const QFont& font, const QColor& color, Qt::Alignment alignment) {
  QFont fitted = font;
  // A font sized in points reports a pixelSize of -1, so 12 pixels is used as the starting size.
  const int full = font.pixelSize() > 0 ? font.pixelSize() : 12;
  // Steps down one pixel at a time to 60 % of the start, e.g. 13 down to 7 (13 * 6 / 10 by integer
  // division). If even 7 is too wide, the loop ends at 7 and text() elides at that size.
  for (int size = full; size >= full * 6 / 10 && size > 1; --size) {
    fitted.setPixelSize(size);
    if (QFontMetrics(fitted).horizontalAdvance(text) <= cell.width()) {
      break;
    }
  }
  CellPainter::text(painter, cell, text, fitted, color, alignment);
}

int CellPainter::badgeWidth(const QString& label, const QString& icon) {
  const int labelWidth = QFontMetrics(Palette::heavyFont(12)).horizontalAdvance(label);
  const int iconWidth = icon.isEmpty() ? 0 : kBadgeIconSize + kBadgeIconGap;
  return kBadgePadding * 2 + iconWidth + labelWidth;
}

QRect CellPainter::badge(QPainter& painter, const QRect& cell, const QString& label,
                         const QColor& tone, const QString& icon) {
  // Caps the pill at the cell's width; the label inside then elides through text().
  const int width = std::min(badgeWidth(label, icon), cell.width());
  const QRect pill(cell.left(), cell.top() + (cell.height() - kBadgeHeight) / 2, width,
                   kBadgeHeight);
  // save/restore keeps the antialiasing, pen and brush set here from carrying over into later
  // cells.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(QPen(Palette::withOpacity(tone, 0.35), 1.0));
  painter.setBrush(Palette::withOpacity(tone, 0.11));
  painter.drawRoundedRect(QRectF(pill).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
  int x = pill.left() + kBadgePadding;
  if (!icon.isEmpty()) {
    CellPainter::icon(painter, QRect(x, pill.top(), kBadgeIconSize, pill.height()), icon,
                      kBadgeIconSize, tone);
    x += kBadgeIconSize + kBadgeIconGap;
  }
  // The label box runs from after the icon to the pill's inner right edge. QRect::right() is left
  // + width - 1, hence the + 1.
  CellPainter::text(painter, QRect(x, pill.top(), pill.right() - kBadgePadding + 1 - x,
                                   pill.height()),
                    label, Palette::heavyFont(12), tone);
  painter.restore();
  return pill;
}

void CellPainter::stockCell(QPainter& painter, const QRect& cell, const QString& name,
                            const QString& code) {
  const QFont nameFont = Palette::heavyFont(14);
  const QFont codeFont = Palette::font(12);
  const int nameHeight = QFontMetrics(nameFont).height();
  const int codeHeight = QFontMetrics(codeFont).height();
  // Centres the two lines as a block; if the cell is shorter than both together, top falls above
  // cell.top().
  const int top = cell.top() + (cell.height() - nameHeight - codeHeight) / 2;
  text(painter, QRect(cell.left(), top, cell.width(), nameHeight), name, nameFont, Palette::ink());
  text(painter, QRect(cell.left(), top + nameHeight, cell.width(), codeHeight), code, codeFont,
       Palette::mutedGrey());
}

void CellPainter::separatorAbove(QPainter& painter, const QRect& row) {
  painter.fillRect(QRect(row.left(), row.top(), row.width(), 1), Palette::lineGrey());
}

void CellPainter::icon(QPainter& painter, const QRect& cell, const QString& name, int pixelSize,
                       const QColor& color) {
  MaterialIcons::load();
  painter.setFont(MaterialIcons::font(pixelSize));
  painter.setPen(color);
  painter.drawText(cell, Qt::AlignCenter, MaterialIcons::glyph(name));
}

}  // namespace zorvane::screens
