/*
 * A fixed-size legend entry: sizeHint reserves the sample, a gap and the label, and paintEvent
 * draws both into that space.
 */
#include "screens/winrate/chart_legend.h"

#include "screens/kit/palette.h"

#include <QFontMetrics>
#include <QPainter>

namespace zorvane::screens {

ChartLegend::ChartLegend(const QColor& lineColor, const QString& label, QWidget* parent)
    : QWidget(parent), lineColor_(lineColor), label_(label) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ChartLegend::sizeHint() const {
  const QFontMetrics metrics(Palette::font(11));
  // 18 for the sample, 6 for the gap, the label's advance and 2 pixels spare, so the label is not
  // cut.
  return {18 + 6 + metrics.horizontalAdvance(label_) + 2, metrics.height()};
}

void ChartLegend::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // A 3-pixel bar from height/2 - 1, centred on the text line. The text starts at 24, after the
  // sample and gap.
  painter.fillRect(QRect(0, height() / 2 - 1, 18, 3), lineColor_);
  painter.setFont(Palette::font(11));
  painter.setPen(Palette::secondaryGrey());
  painter.drawText(QRect(24, 0, width() - 24, height()), Qt::AlignLeft | Qt::AlignVCenter, label_);
}

}  // namespace zorvane::screens
