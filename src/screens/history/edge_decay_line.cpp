/*
 * A fixed-height banner that stays hidden until setDecay gets a decay whose state is "weakening"
 * or "strengthening". setDecay stores the text and a weakening flag, sets the tooltip and
 * visibility, and asks for a repaint. paintEvent then draws a tinted rounded box, a trend icon and
 * the elided text from those stored values alone.
 */
#include "screens/history/edge_decay_line.h"

#include "screens/kit/material_icons.h"
#include "screens/kit/palette.h"
#include "screens/kit/plain_tool_tip.h"
#include "screens/page/qt_text.h"

#include <QPainter>
#include <QPainterPath>

namespace zorvane::screens {

EdgeDecayLine::EdgeDecayLine(QWidget* parent) : QWidget(parent) {
  setFixedHeight(kHeight);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // Starts hidden so nothing shows before the first setDecay.
  hide();
}

bool EdgeDecayLine::worthShowing(const effectiveness::EdgeDecay& decay) {
  // Any other state string, including an empty one, means the line is hidden.
  return decay.state == "weakening" || decay.state == "strengthening";
}

void EdgeDecayLine::setDecay(const effectiveness::EdgeDecay& decay) {
  // Any state other than "weakening" (so "strengthening") gives red and the trending_up icon.
  weakening_ = decay.state == "weakening";
  // The text is cleared when the line is hidden, so text() is then empty.
  text_ = worthShowing(decay) ? toQString(decay.summaryText()) : QString();
  setToolTip(worthShowing(decay)
                 ? plainToolTip(QStringLiteral(
                       "计算口径：最近20个交易日的Top10推荐与此前推荐的 T+10 平均收益之差，"
                       "两边各至少30条样本；区间为近似95%区间，已考虑同日联动、持有期重叠和同一股票重复出现。"))
                 : QString());
  setVisible(worthShowing(decay));
  update();
}

void EdgeDecayLine::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor accent = weakening_ ? Palette::green() : Palette::red();
  QPainterPath box;
  // The half-pixel inset puts the one-pixel border inside the widget so no edge is clipped.
  box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
  painter.fillPath(box, Palette::withOpacity(accent, 0.08));
  painter.setPen(Palette::withOpacity(accent, 0.35));
  painter.drawPath(box);
  const QString icon = weakening_ ? QStringLiteral("trending_down") : QStringLiteral("trending_up");
  // A 20×20 icon at x = 14, centred vertically: with kHeight 36 its top is (36 − 20) / 2 = 8.
  painter.drawPixmap(QRect(14, (height() - 20) / 2, 20, 20),
                     MaterialIcons::pixmap(icon, accent, 20, devicePixelRatioF()));
  painter.setFont(Palette::boldFont(13));
  painter.setPen(accent);
  // Text starts at 44 (14 margin + 20 icon + 10 gap) and keeps a 14 right margin. Longer text is
  // cut with an ellipsis.
  const QRect textRect = rect().adjusted(44, 0, -14, 0);
  painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                   painter.fontMetrics().elidedText(text_, Qt::ElideRight, textRect.width()));
}

}  // namespace zorvane::screens
