/*
 * Sets up a flat QToolButton whose icon comes from MaterialIcons at the given size, with 6 pixels
 * of room on each side, and builds the "编辑" / "删除" menu of rail rows. The menu's actions call the
 * given callbacks through connections tied to `context`, so they stop firing once `context` is
 * destroyed.
 */
#include "screens/kit/icon_button.h"

#include "screens/kit/left_table_header.h"
#include "screens/kit/material_icons.h"
#include "screens/kit/palette.h"
#include "screens/kit/plain_tool_tip.h"

#include <QMenu>

namespace zorvane::screens {

IconButton::IconButton(const QString& icon, const QColor& color, const QString& toolTip,
                       int iconSize, QWidget* parent)
    : QToolButton(parent), icon_(icon), color_(color), iconSize_(iconSize) {
  // The tooltip goes through plainToolTip; the accessible name takes the text as given.
  setToolTip(plainToolTip(toolTip));
  setAccessibleName(toolTip);
  setCursor(Qt::PointingHandCursor);
  setAutoRaise(true);
  // A click does not take the focus; only the keyboard does.
  setFocusPolicy(Qt::TabFocus);
  // An attached menu opens on press of the whole button.
  setPopupMode(QToolButton::InstantPopup);
  setIconSize(QSize(iconSize_, iconSize_));
  // Example: the default icon size 18 makes a 30x30 button.
  setFixedSize(iconSize_ + 12, iconSize_ + 12);
  setIcon(MaterialIcons::icon(icon_, color_, iconSize_));
  setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 6px; background: %1; }"
                               "QToolButton:hover { background: %2; }"
                               "QToolButton::menu-indicator { image: none; width: 0px; }")
                    .arg(Palette::css(Qt::transparent), Palette::css(QColor(15, 23, 42, 14))));
}

IconButton* IconButton::rowMenu(const QString& toolTip, std::function<void()> edit,
                                std::function<void()> remove, QObject* context) {
  auto* button = new IconButton(QStringLiteral("more_vert"), Palette::secondaryGrey(), toolTip, 16);
  // Replaces the 28x28 size the constructor gave a 16-pixel icon.
  button->setFixedSize(LeftTableHeader::kMenuWidth, 28);
  // The menu is parented to the button, so it goes with it.
  button->setMenu(rowActionsMenu(std::move(edit), std::move(remove), context, button));
  return button;
}

QMenu* IconButton::rowActionsMenu(std::function<void()> edit, std::function<void()> remove,
                                  QObject* context, QWidget* parent) {
  auto* actions = new QMenu(parent);
  actions->setFont(Palette::font(13));
  QObject::connect(actions->addAction(QStringLiteral("编辑")), &QAction::triggered, context,
                   [edit = std::move(edit)] {
                     // An empty callback is skipped, so either action may be given as none.
                     if (edit) edit();
                   });
  QObject::connect(actions->addAction(QStringLiteral("删除")), &QAction::triggered, context,
                   [remove = std::move(remove)] {
                     if (remove) remove();
                   });
  return actions;
}

}  // namespace zorvane::screens
