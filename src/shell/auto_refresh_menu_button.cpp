#include "shell/auto_refresh_menu_button.h"

#include "screens/kit/material_icons.h"
#include "screens/kit/palette.h"
#include "screens/kit/plain_tool_tip.h"

#include <QMenu>
#include <QPainter>

namespace zorvane::shell {

using screens::MaterialIcons;
using screens::Palette;

AutoRefreshMenuButton::AutoRefreshMenuButton(AutoRefreshMode mode,
                                             std::function<void(AutoRefreshMode)> onSelected,
                                             QWidget* parent)
    : QToolButton(parent), mode_(mode), onSelected_(std::move(onSelected)) {
  setCursor(Qt::PointingHandCursor);
  setFixedSize(36, 36);
  setAutoRaise(true);
  setPopupMode(QToolButton::InstantPopup);
  setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0px; }"));
  menu_ = new QMenu(this);
  menu_->setFont(Palette::font(13));
  // The entry under the pointer gets a pale red band with dark text, so the red mark of the
  // current mode stays visible on it (the window's highlight is solid red).
  QPalette colors = menu_->palette();
  colors.setColor(QPalette::Highlight, Palette::withOpacity(Palette::red(), 0.10));
  colors.setColor(QPalette::HighlightedText, Palette::ink());
  menu_->setPalette(colors);
  setMenu(menu_);
  setMode(mode);
}

void AutoRefreshMenuButton::setMode(AutoRefreshMode mode) {
  if (mode == mode_ && !menu_->actions().isEmpty()) {
    return;
  }
  mode_ = mode;
  setToolTip(screens::plainToolTip(QStringLiteral("自动刷新：") + label(mode_)));
  setAccessibleName(toolTip());
  _rebuildMenu();
  update();
}

void AutoRefreshMenuButton::_rebuildMenu() {
  menu_->clear();
  for (AutoRefreshMode entry : kAutoRefreshModes) {
    const bool current = entry == mode_;
    QAction* action = menu_->addAction(
        MaterialIcons::icon(current ? QStringLiteral("radio_button_checked") : QStringLiteral("radio_button_unchecked"),
                            current ? Palette::red() : Palette::mutedGrey(), 18),
        label(entry));
    action->setData(static_cast<int>(entry));
    connect(action, &QAction::triggered, this, [this, entry] {
      if (onSelected_) {
        onSelected_(entry);
      }
    });
  }
  // The current mode is shown by its filled red mark; the menu opens with nothing highlighted.
}

void AutoRefreshMenuButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF area = QRectF(rect()).adjusted(1, 1, -1, -1);
  const bool on = mode_ != AutoRefreshMode::off;
  if (on) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(Palette::withOpacity(Palette::red(), 0.08));
    painter.drawRoundedRect(area, 8, 8);
  } else if (underMouse()) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(15, 23, 42, 14));
    painter.drawRoundedRect(area, 8, 8);
  }
  // The font has no outlined timer; `off` shows the lighter dial-style timer in slate.
  painter.setFont(MaterialIcons::font(21));
  painter.setPen(on ? Palette::red() : Palette::slate());
  painter.drawText(area, Qt::AlignCenter, MaterialIcons::glyph(on ? QStringLiteral("timer") : QStringLiteral("av_timer")));
}

}  // namespace zorvane::shell
