/*
 * Builds a push button styled by its Kind through a style sheet set once in the constructor, with
 * an optional Material icon. The icon is a coloured image rather than style-sheet text, so it does
 * not follow the :disabled rules; changeEvent therefore recolours it whenever the enabled state
 * flips.
 */
#include "screens/kit/action_button.h"

#include "screens/kit/material_icons.h"
#include "screens/kit/palette.h"

#include <QEvent>

namespace zorvane::screens {

ActionButton::ActionButton(const QString& text, Kind kind, const QString& icon, QWidget* parent)
    : QPushButton(text, parent), kind_(kind), icon_(icon) {
  setCursor(Qt::PointingHandCursor);
  setFont(Palette::boldFont(13));
  setMinimumHeight(34);
  const QString red = Palette::css(Palette::red());
  switch (kind_) {
    case Kind::Filled:
      setStyleSheet(QStringLiteral(
                        "QPushButton { background: %1; color: white; border: none; border-radius: 8px;"
                        " padding: 6px 16px; }"
                        "QPushButton:hover { background: %2; }"
                        "QPushButton:disabled { background: %3; color: %4; }")
                        .arg(red, Palette::css(Palette::darkRed()), Palette::css(Palette::lineGrey()),
                             Palette::css(Palette::mutedGrey())));
      break;
    case Kind::Outlined:
      setStyleSheet(QStringLiteral(
                        "QPushButton { background: white; color: %1; border: 1px solid %2;"
                        " border-radius: 8px; padding: 6px 14px; }"
                        "QPushButton:hover { background: %3; }"
                        "QPushButton:disabled { color: %4; border-color: %5; }")
                        .arg(red, Palette::css(Palette::withOpacity(Palette::red(), 0.45)),
                             Palette::css(Palette::withOpacity(Palette::red(), 0.06)),
                             Palette::css(Palette::mutedGrey()), Palette::css(Palette::lineGrey())));
      break;
    case Kind::Text:
      setStyleSheet(QStringLiteral(
                        "QPushButton { background: transparent; color: %1; border: none;"
                        " border-radius: 8px; padding: 6px 10px; }"
                        "QPushButton:hover { background: %2; }"
                        "QPushButton:disabled { color: %3; }")
                        .arg(Palette::css(Palette::slate()), Palette::css(QColor(15, 23, 42, 14)),
                             Palette::css(Palette::mutedGrey())));
      break;
  }
  // Called after the style sheet is set so the icon is present from the start. An empty icon name
  // leaves the button text-only.
  _applyIcon();
}

void ActionButton::changeEvent(QEvent* event) {
  QPushButton::changeEvent(event);
  // The base handler runs first; only enabled-state changes trigger an icon redraw.
  if (event->type() == QEvent::EnabledChange) {
    _applyIcon();
  }
}

void ActionButton::_applyIcon() {
  if (icon_.isEmpty()) {
    return;
  }
  // The enabled icon colour mirrors each kind's text colour in its style sheet: white on filled,
  // red on outlined, slate on text.
  QColor color = kind_ == Kind::Filled ? Palette::white()
                 : kind_ == Kind::Outlined ? Palette::red()
                                           : Palette::slate();
  // Every kind uses muted grey when disabled, matching the :disabled text colour in each of the
  // three style sheets.
  if (!isEnabled()) {
    color = Palette::mutedGrey();
  }
  // The icon is re-rendered at 16 pixels each time, because the colour is baked into the icon
  // image.
  setIconSize(QSize(16, 16));
  setIcon(MaterialIcons::icon(icon_, color, 16));
}

}  // namespace zorvane::screens
