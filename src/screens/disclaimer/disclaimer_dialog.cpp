/*
 * Builds the disclaimer dialog in one of two forms chosen by `required`. The required form adds a
 * checkbox that gates the confirm button and blocks Escape. The reading form is a frameless pop-up
 * with a version line, a close button and a border drawn by hand. The constructor lays out a
 * title, a lead line, numbered paragraphs in a fixed-height scroll area and a button row;
 * showDisclaimerAgreementDialog runs the dialog modally, deletes it and reports acceptance only
 * for the required form.
 */
#include "screens/disclaimer/disclaimer_dialog.h"

#include "screens/disclaimer/disclaimer_text.h"
#include "screens/kit/action_button.h"
#include "screens/kit/palette.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zorvane::screens {

using screens::ActionButton;
using screens::Palette;

DisclaimerDialog::DisclaimerDialog(bool required, QWidget* parent)
    : QDialog(parent), required_(required) {
  setWindowTitle(DisclaimerText::title());
  setModal(true);
  setFixedWidth(620);
  setAutoFillBackground(true);
  QPalette colors = palette();
  colors.setColor(QPalette::Window, Palette::white());
  setPalette(colors);
  // setWindowFlags replaces the whole flag set, so in the reading form Qt::Popup alone is left and
  // the window has no frame or title bar.
  if (required_) {
    // No close button in the title bar: the only way on is the confirm button.
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                   ~Qt::WindowCloseButtonHint);
  } else {
    // A pop-up closes on a click outside it (a modal window would swallow that click).
    setWindowFlags(Qt::Popup);
  }

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(24, 20, 24, 18);
  column->setSpacing(12);
  auto* title = new QLabel(DisclaimerText::title());
  title->setFont(Palette::heavyFont(18));
  title->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::css(Palette::ink())));
  column->addWidget(title);
  auto* lead = new QLabel(DisclaimerText::lead());
  lead->setFont(Palette::font(14));
  lead->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::css(Palette::slate())));
  column->addWidget(lead);

  auto* box = new QWidget;
  box->setObjectName(QStringLiteral("disclaimerBox"));
  auto* paragraphs = new QVBoxLayout(box);
  paragraphs->setContentsMargins(14, 12, 14, 12);
  paragraphs->setSpacing(10);
  const QStringList texts = DisclaimerText::paragraphs();
  for (int i = 0; i < texts.size(); ++i) {
    // The chained arg calls fill the lowest placeholders in turn: the red colour fills %1, the
    // number fills %2, and the last call fills %3 and %4 together. The third text thus starts with
    // a red bold "3. ". The text is HTML-escaped because the label renders rich text.
    auto* paragraph = new QLabel(
        QStringLiteral("<span style=\"color:%1; font-weight:700;\">%2. </span>"
                       "<span style=\"color:%3;\">%4</span>")
            .arg(Palette::css(Palette::red()))
            .arg(i + 1)
            .arg(Palette::css(Palette::ink()), texts[i].toHtmlEscaped()));
    paragraph->setTextFormat(Qt::RichText);
    paragraph->setWordWrap(true);
    paragraph->setFont(Palette::font(13));
    paragraphs->addWidget(paragraph);
  }
  // The stretch keeps short paragraph lists at the top of the 300-px scroll area instead of
  // spreading them out.
  paragraphs->addStretch(1);
  auto* scroll = new QScrollArea;
  scroll->setWidget(box);
  // A resizable widget follows the viewport width, so with the horizontal bar off long paragraphs
  // wrap rather than scroll sideways.
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setFixedHeight(300);
  // The object name lets the sheet give the inner box the same background as the scroll frame.
  scroll->setStyleSheet(QStringLiteral("QScrollArea { border: 1px solid %1; border-radius: 8px; background: %2; }"
                                       " #disclaimerBox { background: %2; }")
                            .arg(Palette::css(Palette::lineGrey()), Palette::css(Palette::boxBackground())));
  column->addWidget(scroll);

  auto* buttons = new QHBoxLayout;
  if (required_) {
    agree_ = new QCheckBox(DisclaimerText::checkboxText());
    agree_->setFont(Palette::font(13));
    agree_->setChecked(false);
    column->addWidget(agree_);
    confirm_ = new ActionButton(QStringLiteral("确认并继续使用"), ActionButton::Kind::Filled,
                                QStringLiteral("check"));
    // Confirm starts disabled and then mirrors the checkbox through the toggled connection.
    confirm_->setEnabled(false);
    connect(agree_, &QCheckBox::toggled, confirm_, &QPushButton::setEnabled);
    connect(confirm_, &QPushButton::clicked, this, [this] {
      // The box is checked again here, so accept() needs a ticked box even if the button was
      // enabled by some other route.
      if (agree_->isChecked()) {
        accept();
      }
    });
    buttons->addStretch(1);
    buttons->addWidget(confirm_);
  } else {
    auto* version = new QLabel(DisclaimerText::versionLine());
    version->setFont(Palette::font(11));
    version->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::css(Palette::secondaryGrey())));
    column->addWidget(version);
    close_ = new ActionButton(QStringLiteral("关闭"), ActionButton::Kind::Text);
    // Closing rejects, so showDisclaimerAgreementDialog returns false for the reading form.
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addStretch(1);
    buttons->addWidget(close_);
  }
  column->addLayout(buttons);
}

void DisclaimerDialog::keyPressEvent(QKeyEvent* event) {
  // Escape would dismiss the required form without an answer.
  if (required_ && event->key() == Qt::Key_Escape) {
    // Returning before QDialog::keyPressEvent keeps the base class from handling Escape; every
    // other key still reaches it.
    event->ignore();
    return;
  }
  QDialog::keyPressEvent(event);
}

void DisclaimerDialog::paintEvent(QPaintEvent* event) {
  // The base paint runs first so the border is drawn on top of it.
  QDialog::paintEvent(event);
  if (!required_) {
    // The pop-up has no window frame of its own.
    QPainter painter(this);
    painter.setPen(Palette::lineGrey());
    // drawRect with a 1-px pen reaches one pixel past the rectangle, so shrinking the right and
    // bottom edges by 1 keeps the whole outline inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}

bool showDisclaimerAgreementDialog(QWidget* parent, bool required) {
  QPointer<DisclaimerDialog> dialog = new DisclaimerDialog(required, parent);
  const int code = dialog->exec();
  // The QPointer turns null if the dialog was destroyed while exec ran; that case counts as not
  // accepted, and nothing is deleted twice.
  if (dialog.isNull()) {
    return false;
  }
  delete dialog.data();
  // The reading form always yields false, whatever code exec returned.
  return required && code == QDialog::Accepted;
}

}  // namespace zorvane::screens
