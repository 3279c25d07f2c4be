/*
 * Turns an optional percentage return into the text, colour and painted cell for history tables.
 * An absent value becomes a dash in muted grey, and paint combines text() and color() into one
 * cell.
 */
#include "screens/history/return_text.h"

#include "screens/kit/cell_painter.h"
#include "screens/kit/palette.h"
#include "screens/page/qt_text.h"
#include "store/text_formats.h"

namespace zorvane::screens {

QString ReturnText::text(double value, bool present) {
  return present ? toQString(store::formatSignedPercent(value)) : QStringLiteral("-");
}

QColor ReturnText::color(double value, bool present) {
  return present ? Palette::signColor(value) : Palette::mutedGrey();
}

void ReturnText::paint(QPainter& painter, const QRect& cell, double value, bool present) {
  // Only present values are drawn bold. Both weights use size 13.
  CellPainter::text(painter, cell, text(value, present),
                    present ? Palette::boldFont(13) : Palette::font(13), color(value, present));
}

}  // namespace zorvane::screens
