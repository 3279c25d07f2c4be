/*
 * Implements the tool tile, a button that paints its own rounded outline, icon, title and
 * subtitle, and runs its stored action when clicked. Whether an action is set decides whether the
 * tile is enabled. Hovering or pressing tints the fill red. The click connection is made once and
 * reads the action at click time, so setAction can swap actions later without reconnecting.
 */
#include "screens/settings/product_action_tile.h"

#include "screens/kit/cell_painter.h"
#include "screens/kit/palette.h"
#include "screens/kit/plain_tool_tip.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace zorvane::screens {

using screens::CellPainter;
using screens::Palette;

ProductActionTile::ProductActionTile(const QString& title, const QString& subtitle,
                                     const QString& icon, std::function<void()> action,
                                     QWidget* parent)
    : QAbstractButton(parent), title_(title), subtitle_(subtitle), icon_(icon) {
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setFixedHeight(kHeight);
  setAccessibleName(title);
  setToolTip(screens::plainToolTip(subtitle));
  // Reads action_ on each click, so an action set later takes effect; an empty action does
  // nothing.
  connect(this, &QAbstractButton::clicked, this, [this] {
    if (action_) {
      action_();
    }
  });
  // Called after the connection so that a null action leaves the tile disabled from the start.
  setAction(std::move(action));
}

namespace {
// Inner padding (left, right), the icon column and the gap after it.
constexpr int kPadLeft = 16;
constexpr int kPadRight = 14;
// A 24-pixel icon plus a 12-pixel gap before the text.
constexpr int kIconColumn = 24 + 12;
}  // namespace

QSize ProductActionTile::sizeHint() const {
  // The text width is the wider of the bold title and the small subtitle. For example, a title of
  // 100 and a subtitle of 180 give 16 + 36 + 180 + 14 + 2 = 248.
  const int text = std::max(QFontMetrics(Palette::boldFont(14)).horizontalAdvance(title_),
                            QFontMetrics(Palette::font(12)).horizontalAdvance(subtitle_));
  return {kPadLeft + kIconColumn + text + kPadRight + 2, kHeight};
}

void ProductActionTile::setAction(std::function<void()> action) {
  action_ = std::move(action);
  // The tile is enabled exactly when an action is set.
  setEnabled(static_cast<bool>(action_));
  update();
}

void ProductActionTile::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  update();
  QAbstractButton::enterEvent(event);
}

void ProductActionTile::leaveEvent(QEvent* event) {
  hovered_ = false;
  update();
  QAbstractButton::leaveEvent(event);
}

void ProductActionTile::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const bool enabled = isEnabled();
  QColor fill = Palette::white();
  // The tint applies only when enabled: 8% red while pressed, 4% while hovered.
  if (enabled && (isDown() || hovered_)) {
    fill = Palette::withOpacity(Palette::red(), isDown() ? 0.08 : 0.04);
  }
  painter.setBrush(fill);
  painter.setPen(
      QPen(enabled ? Palette::withOpacity(Palette::red(), 0.35) : Palette::lineGrey(), 1));
  // The half-pixel inset keeps the 1-pixel pen inside the widget, so the outline is not clipped at
  // the edges.
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);

  const QRect inner = rect().adjusted(kPadLeft, 0, -kPadRight, 0);
  CellPainter::icon(painter, QRect(inner.left(), inner.top(), 24, inner.height()), icon_, 24,
                    enabled ? Palette::red() : Palette::mutedGrey());
  const QRect text = inner.adjusted(kIconColumn, 0, 0, 0);
  // The 22-high title box ends at the middle and the subtitle starts 2 below it, so the pair sits
  // centred. At height 84 the middle is 41: the title spans y 19 to 40 and the subtitle y 43 to
  // 62.
  const int middle = text.center().y();
  CellPainter::text(painter, QRect(text.left(), middle - 22, text.width(), 22), title_,
                    Palette::boldFont(14), enabled ? Palette::ink() : Palette::mutedGrey());
  CellPainter::text(painter, QRect(text.left(), middle + 2, text.width(), 20), subtitle_,
                    Palette::font(12), enabled ? Palette::secondaryGrey() : Palette::mutedGrey());
}

}  // namespace zorvane::screens
