/*
 * Paints a label line over a value line itself, with no child widgets. The fixed height is the two
 * fonts' line heights plus a 2 px gap, and paintEvent uses the same split.
 */
#include "screens/winrate/mini_stat.h"

#include "screens/kit/cell_painter.h"
#include "screens/kit/palette.h"

#include <QFontMetrics>
#include <QPainter>

namespace zorvane::screens {

MiniStat::MiniStat(const QString& label, const QString& value, const QColor& valueColor,
                   QWidget* parent)
    : QWidget(parent), label_(label), value_(value), valueColor_(valueColor) {
  setFixedHeight(QFontMetrics(Palette::font(11)).height() + 2 +
                 QFontMetrics(Palette::heavyFont(13)).height());
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void MiniStat::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int labelHeight = QFontMetrics(Palette::font(11)).height();
  CellPainter::text(painter, QRect(0, 0, width(), labelHeight), label_, Palette::font(11),
                    Palette::secondaryGrey());
  // The value gets the height left below the label and the 2 px gap, and it is drawn there with
  // fittedText.
  CellPainter::fittedText(painter, QRect(0, labelHeight + 2, width(), height() - labelHeight - 2),
                          value_, Palette::heavyFont(13), valueColor_);
}

}  // namespace zorvane::screens
