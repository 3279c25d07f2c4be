/*
 * Paints a rounded pill in its tone with an optional icon glyph and a label. sizeHint asks for the
 * whole label, while minimumSizeHint lets layouts shrink the pill. displayedLabel then elides the
 * label to whatever width remains, and paintEvent draws that elided text.
 */
#include "screens/kit/badge_pill.h"

#include "screens/kit/material_icons.h"
#include "screens/kit/palette.h"

#include <QFontMetrics>
#include <QPainter>

namespace zorvane::screens {

namespace {
constexpr int kPadding = 8;
constexpr int kIconSize = 13;
constexpr int kIconGap = 4;
}  // namespace

BadgePill::BadgePill(const QString& label, const QColor& tone, const QString& icon, QWidget* parent)
    : QWidget(parent), label_(label), tone_(tone), icon_(icon) {
  setFont(Palette::heavyFont(12));
  setFixedHeight(kHeight);
  setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  setAttribute(Qt::WA_TranslucentBackground);
  setToolTip(QString());
}

int BadgePill::_textLeft() const {
  // With an icon the text starts at 8 + 13 + 4 = 25; without one it starts at 8.
  return icon_.isEmpty() ? kPadding : kPadding + kIconSize + kIconGap;
}

QString BadgePill::displayedLabel() const {
  const int available = width() - _textLeft() - kPadding;
  return QFontMetrics(font()).elidedText(label_, Qt::ElideRight, qMax(0, available));
}

QSize BadgePill::sizeHint() const {
  // The extra pixel matches the +1 in paintEvent's text rect, so at its natural width the label
  // gets advance + 1 pixels and is not elided.
  return {_textLeft() + QFontMetrics(font()).horizontalAdvance(label_) + kPadding + 1, kHeight};
}

QSize BadgePill::minimumSizeHint() const {
  // Never wider than the hint; otherwise it keeps 12 pixels for text, e.g. 8 + 8 + 12 = 28 without
  // an icon.
  return {qMin(sizeHint().width(), _textLeft() + kPadding + 12), kHeight};
}

void BadgePill::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The half-pixel inset keeps the one-pixel antialiased border inside the widget's rect.
  const QRectF pill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  painter.setPen(QPen(Palette::withOpacity(tone_, 0.35), 1));
  painter.setBrush(Palette::withOpacity(tone_, 0.11));
  painter.drawRoundedRect(pill, 5, 5);
  painter.setPen(tone_);
  if (!icon_.isEmpty()) {
    painter.setFont(MaterialIcons::font(kIconSize));
    painter.drawText(QRectF(kPadding, (height() - kIconSize) / 2.0, kIconSize, kIconSize),
                     Qt::AlignCenter, MaterialIcons::glyph(icon_));
  }
  painter.setFont(font());
  painter.drawText(QRect(_textLeft(), 0, width() - _textLeft() - kPadding + 1, height()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, displayedLabel());
}

}  // namespace zorvane::screens
