/*
 * Draws the disclaimer notice bar: a 40-px row holding a shield icon, an eliding label with the
 * notice and the acceptance state, and a flat "查看协议" button that opens the reading form of the
 * disclaimer dialog. The static text() composes the label from the settings once, in the
 * constructor; the instance text() reads back what the label holds.
 */
#include "screens/disclaimer/disclaimer_notice_banner.h"

#include "screens/disclaimer/disclaimer_dialog.h"
#include "screens/disclaimer/disclaimer_text.h"
#include "screens/kit/elided_label.h"
#include "screens/kit/icon_label.h"
#include "screens/kit/palette.h"
#include "screens/page/qt_text.h"
#include "store/text_formats.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>

namespace zorvane::screens {

using screens::Palette;

QString DisclaimerNoticeBanner::text(const store::AppSettings& settings) {
  // The acceptance time goes through _shortDateTime; an unaccepted state shows a fixed phrase
  // instead.
  const QString state =
      settings.disclaimerAccepted()
          ? QStringLiteral("已确认 ") + toQString(store::_shortDateTime(settings.disclaimerAcceptedAt))
          : QStringLiteral("尚未确认免责协议");
  return DisclaimerText::bannerText() + state;
}

DisclaimerNoticeBanner::DisclaimerNoticeBanner(const store::AppSettings& settings, QWidget* parent)
    : QWidget(parent) {
  setFixedHeight(40);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12, 0, 8, 0);
  row->setSpacing(8);
  row->addWidget(new screens::IconLabel(QStringLiteral("shield"), Palette::amber(), 18));
  label_ = new screens::ElidedLabel(text(settings), Palette::font(12), QColor::fromRgba(0xFF92400E));
  // An Ignored horizontal policy lets the label shrink below its text width so ElidedLabel can cut
  // it, and the stretch of 1 hands it all the width the icon and button leave.
  label_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  row->addWidget(label_, 1);
  view_ = new QPushButton(QStringLiteral("查看协议"));
  view_->setCursor(Qt::PointingHandCursor);
  view_->setFont(Palette::boldFont(12));
  view_->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none;"
                                      " padding: 4px 8px; border-radius: 6px; }"
                                      "QPushButton:hover { background: %2; }")
                           .arg(Palette::css(QColor::fromRgba(0xFFB45309)),
                                Palette::css(Palette::withOpacity(Palette::amber(), 0.15))));
  row->addWidget(view_);
  // The dialog's result is ignored, because the reading form never accepts.
  connect(view_, &QPushButton::clicked, this, [this] { showDisclaimerAgreementDialog(this, false); });
}

QString DisclaimerNoticeBanner::text() const {
  return label_->text();
}

void DisclaimerNoticeBanner::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Palette::noticeBorder(), 1));
  painter.setBrush(Palette::noticeBackground());
  // The half-pixel inset puts the antialiased 1-px border on pixel centres inside the rectangle,
  // so no edge is clipped.
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

}  // namespace zorvane::screens
