/*
 * Draws a 36-pixel icon button whose click runs the stored action unless busy. setup and setBusy
 * both work out the enabled state from whether there is an action and whether it is busy. While
 * busy, a 60 ms timer turns the spinner.
 */
#include "shell/top_action_button.h"

#include "screens/kit/material_icons.h"
#include "screens/kit/palette.h"
#include "screens/kit/plain_tool_tip.h"

#include <QPainter>
#include <QTimer>

namespace zorvane::shell {

using screens::MaterialIcons;
using screens::Palette;

TopActionButton::TopActionButton(const QString& toolTip, const QString& icon, QWidget* parent)
    : QToolButton(parent), icon_(icon) {
  setToolTip(screens::plainToolTip(toolTip));
  setAccessibleName(toolTip);
  setCursor(Qt::PointingHandCursor);
  setFixedSize(36, 36);
  setAutoRaise(true);
  spin_ = new QTimer(this);
  spin_->setInterval(60);
  connect(spin_, &QTimer::timeout, this, [this] {
    // Each tick adds 30 degrees, so a full turn takes 12 ticks, 720 ms.
    angle_ = (angle_ + 30) % 360;
    update();
  });
  connect(this, &QToolButton::clicked, this, [this] {
    // The click handler checks the same rule again when the click happens.
    if (action_ && !busy_) {
      action_();
    }
  });
}

void TopActionButton::setup(const QString& icon, std::function<void()> action, bool highlighted) {
  icon_ = icon;
  action_ = std::move(action);
  highlighted_ = highlighted;
  // busy_ stays in the rule, so calling setup while busy does not enable the button again.
  setEnabled(static_cast<bool>(action_) && !busy_);
  update();
}

void TopActionButton::setBusy(bool busy) {
  busy_ = busy;
  setEnabled(static_cast<bool>(action_) && !busy_);
  if (busy_) {
    spin_->start();
  } else {
    spin_->stop();
  }
  update();
}

void TopActionButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The one-pixel inset keeps the antialiased rounded edge inside the widget.
  const QRectF area = QRectF(rect()).adjusted(1, 1, -1, -1);
  if (highlighted_) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(Palette::withOpacity(Palette::red(), 0.08));
    painter.drawRoundedRect(area, 8, 8);
  } else if (underMouse() && isEnabled()) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(15, 23, 42, 14));
    painter.drawRoundedRect(area, 8, 8);
  }
  if (busy_) {
    // A 16-pixel ring centred in the button.
    const QRectF ring = QRectF(0, 0, 16, 16).translated(area.center() - QPointF(8, 8));
    painter.setPen(QPen(Palette::red(), 2, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    // Qt arc angles are in sixteenths of a degree, so 270 * 16 draws three quarters of a circle.
    // The start moves by -angle_ as the timer advances.
    painter.drawArc(ring, -angle_ * 16, 270 * 16);
    // Returning here leaves the icon undrawn while busy.
    return;
  }
  QColor color = highlighted_ ? Palette::red() : Palette::slate();
  // A highlighted button stays red even when disabled, as the running system refresh button is.
  if (!isEnabled() && !highlighted_) {
    color = Palette::mutedGrey();
  }
  painter.setFont(MaterialIcons::font(21));
  painter.setPen(color);
  painter.drawText(area, Qt::AlignCenter, MaterialIcons::glyph(icon_));
}

}  // namespace zorvane::shell
