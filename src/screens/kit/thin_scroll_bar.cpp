/*
 * Supplies one vertical scroll-bar style sheet with palette colours, applied per bar.
 */
#include "screens/kit/thin_scroll_bar.h"

#include "screens/kit/palette.h"

#include <QScrollBar>

namespace zorvane::screens {

QColor ThinScrollBar::handle() { return Palette::scrollHandle(); }

QColor ThinScrollBar::handleHover() { return Palette::mutedGrey(); }

QString ThinScrollBar::styleSheet() {
  // The zero-height add-line and sub-line rules remove the arrow buttons. The transparent page
  // rules leave only the rounded handle visible on the track.
  return QStringLiteral(
             "QScrollBar:vertical { background: transparent; width: %1px; margin: 2px; }"
             "QScrollBar::handle:vertical { background: %2; border-radius: 3px; min-height: 24px; }"
             "QScrollBar::handle:vertical:hover, QScrollBar::handle:vertical:pressed { background: %3; }"
             "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; border: none; }"
             "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }")
      .arg(kWidth)
      .arg(Palette::css(handle()), Palette::css(handleHover()));
}

// Only the given bar is styled, not the scroll area around it.
void ThinScrollBar::apply(QScrollBar* bar) { bar->setStyleSheet(styleSheet()); }

}  // namespace zorvane::screens
