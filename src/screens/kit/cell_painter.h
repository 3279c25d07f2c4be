#pragma once

// Drawing of the cells that rows in lazily built lists share with the widget components: text
// cut with an ellipsis, state badges, the two-line stock cell and row separators.

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QPainter;

namespace zorvane::screens {

class CellPainter {
 public:
  // One line of text, cut with an ellipsis to the cell's width.
  static void text(QPainter& painter, const QRect& cell, const QString& text, const QFont& font,
                   const QColor& color, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);

  // One line shrunk (down to 60 %) until it fits the cell's width.
  static void fittedText(QPainter& painter, const QRect& cell, const QString& text,
                         const QFont& font, const QColor& color,
                         Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);

  // A pill 25 high sized to its content: tone at 11 % fill, 35 % border, radius 5, optional
  // icon (13) and the label (12, heaviest weight), both in the tone. Vertically centred in the
  // cell, at its left edge; cut with an ellipsis when the cell is narrower than the pill.
  static QRect badge(QPainter& painter, const QRect& cell, const QString& label,
                     const QColor& tone, const QString& icon = {});
  // The width a badge needs.
  static int badgeWidth(const QString& label, const QString& icon = {});

  // Name (14, heaviest weight, ink) over code (12, muted grey), centred vertically.
  static void stockCell(QPainter& painter, const QRect& cell, const QString& name,
                        const QString& code);

  // A one-pixel line-grey line along the top of `row`.
  static void separatorAbove(QPainter& painter, const QRect& row);

  // A material icon glyph centred in `cell`.
  static void icon(QPainter& painter, const QRect& cell, const QString& name, int pixelSize,
                   const QColor& color);
};

}  // namespace zorvane::screens
