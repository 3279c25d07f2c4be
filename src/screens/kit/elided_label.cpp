/*
 * Draws the text on one line: newlines become spaces and the result is cut with a right-side
 * ellipsis at the widget's current width. sizeHint flattens the text the same way, so the
 * preferred width fits the whole line. The tooltip is decided again whenever the text or the width
 * changes, because isElided() depends on both.
 */
#include "screens/kit/elided_label.h"

#include "screens/kit/plain_tool_tip.h"

#include <QFontMetrics>
#include <QPainter>

namespace zorvane::screens {

ElidedLabel::ElidedLabel(const QString& text, const QFont& font, const QColor& color,
                         Qt::Alignment alignment, QWidget* parent)
    : QWidget(parent), text_(text), color_(color), alignment_(alignment) {
  setFont(font);
  // Fixed vertically: the height is always one line of the font, from sizeHint.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  setAttribute(Qt::WA_TranslucentBackground);
  _updateToolTip();
}

void ElidedLabel::setText(const QString& text) {
  // An unchanged text returns early, with no relayout or repaint.
  if (text == text_) {
    return;
  }
  text_ = text;
  updateGeometry();
  _updateToolTip();
  update();
}

void ElidedLabel::setColor(const QColor& color) {
  color_ = color;
  update();
}

QString ElidedLabel::displayedText() const {
  QString single = text_;
  single.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return QFontMetrics(font()).elidedText(single, Qt::ElideRight, width());
}

QSize ElidedLabel::sizeHint() const {
  const QFontMetrics metrics(font());
  QString single = text_;
  single.replace(QLatin1Char('\n'), QLatin1Char(' '));
  // One pixel wider than the flattened text; e.g. a text 120 pixels wide asks for 121.
  return {metrics.horizontalAdvance(single) + 1, metrics.height()};
}

QSize ElidedLabel::minimumSizeHint() const {
  const QFontMetrics metrics(font());
  // A layout may shrink the label down to the ellipsis alone, or to the full text when that is
  // narrower, but no further.
  return {qMin(sizeHint().width(), metrics.horizontalAdvance(QStringLiteral("…")) + 1),
          metrics.height()};
}

void ElidedLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setFont(font());
  painter.setPen(color_);
  painter.drawText(rect(), static_cast<int>(alignment_) | Qt::TextSingleLine, displayedText());
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // A new width changes what fits, so the tooltip is decided again after each resize.
  _updateToolTip();
}

void ElidedLabel::_updateToolTip() {
  // An empty tooltip removes it while the whole text fits.
  setToolTip(isElided() ? plainToolTip(text_) : QString());
}

}  // namespace zorvane::screens
