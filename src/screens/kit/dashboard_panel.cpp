/*
 * Draws a white rounded card with a faint shadow and holds its content in one vertical layout. The
 * layout's margins keep the widgets inside the card's border. Content, title bars and footers are
 * appended to that layout in call order, and setContent empties it before adding.
 */
#include "screens/kit/dashboard_panel.h"

#include "screens/kit/elided_label.h"
#include "screens/kit/palette.h"
#include "screens/kit/panel_title_bar.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace zorvane::screens {

DashboardPanel::DashboardPanel(QWidget* content, QWidget* parent) : QFrame(parent) {
  setAttribute(Qt::WA_TranslucentBackground);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  layout_ = new QVBoxLayout(this);
  // One pixel for the border plus the shadow margin.
  layout_->setContentsMargins(kShadowMargin + 1, kShadowMargin / 2 + 1, kShadowMargin + 1,
                              kShadowMargin + 1);
  layout_->setSpacing(0);
  if (content != nullptr) {
    layout_->addWidget(content);
  }
}

void DashboardPanel::setContent(QWidget* content) {
  // Removes every item, not only earlier content, so a title bar or footer added before is removed
  // too. Widgets go through deleteLater and are destroyed once control returns to the event loop.
  while (QLayoutItem* item = layout_->takeAt(0)) {
    if (item->widget() != nullptr) {
      item->widget()->deleteLater();
    }
    delete item;
  }
  if (content != nullptr) {
    layout_->addWidget(content);
  }
}

// host must not already have a layout, since Qt does not install a second one on a widget.
DashboardPanel* DashboardPanel::fill(QWidget* host) {
  auto* outer = new QVBoxLayout(host);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* panel = new DashboardPanel;
  outer->addWidget(panel);
  return panel;
}

ElidedLabel* DashboardPanel::addTitleBar(const QString& title) {
  ElidedLabel* caption = PanelTitleBar::caption(QString());
  titleBar_ = new PanelTitleBar(title, caption);
  layout_->addWidget(titleBar_);
  return caption;
}

void DashboardPanel::addFooter(QWidget* content, int height) {
  auto* footerBox = new QWidget;
  auto* footerRow = new QHBoxLayout(footerBox);
  footerRow->setContentsMargins(16, 0, 16, 0);
  footerRow->addWidget(content);
  footerBox->setFixedHeight(height);
  layout_->addWidget(footerBox);
}

void DashboardPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Inset by the full shadow margin on the sides and bottom but only half of it on top, matching
  // the layout margins. The extra half pixel keeps the one-pixel border sharp.
  const QRectF card = QRectF(rect()).adjusted(kShadowMargin + 0.5, kShadowMargin / 2.0 + 0.5,
                                              -kShadowMargin - 0.5, -kShadowMargin - 0.5);
  // Faint shadow: a few translucent outlines growing downwards.
  for (int i = 1; i <= kShadowMargin; ++i) {
    painter.setPen(Qt::NoPen);
    // The alpha 10 / i fades by integer division: 10 for the first layer, then 5 with
    // kShadowMargin = 2.
    painter.setBrush(QColor(15, 23, 42, 10 / i));
    // Each layer widens by half a pixel per side and reaches i pixels lower, so the shadow shows
    // mostly below the card.
    painter.drawRoundedRect(card.adjusted(-i * 0.5, 0, i * 0.5, i), kRadius + i, kRadius + i);
  }
  // The card is drawn last, over the shadow layers.
  painter.setBrush(Palette::white());
  painter.setPen(QPen(Palette::lineGrey(), 1));
  painter.drawRoundedRect(card, kRadius, kRadius);
}

}  // namespace zorvane::screens
