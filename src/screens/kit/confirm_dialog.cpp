/*
 * Builds a modal white dialog with a heading, a wrapped message and cancel and confirm buttons
 * wired to reject and accept. showConfirmDialog runs it and turns the result code into a bool.
 */
#include "screens/kit/confirm_dialog.h"

#include "screens/kit/action_button.h"
#include "screens/kit/palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace zorvane::screens {

using screens::ActionButton;
using screens::Palette;

ConfirmDialog::ConfirmDialog(const QString& message, const QString& title, QWidget* parent)
    : QDialog(parent), message_(message) {
  setWindowTitle(title);
  setModal(true);
  setMinimumWidth(380);
  setMaximumWidth(520);
  setAutoFillBackground(true);
  QPalette colors = palette();
  colors.setColor(QPalette::Window, Palette::white());
  setPalette(colors);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(24, 20, 20, 16);
  column->setSpacing(14);
  // The texts name positions, watchlist entries and accounts as typed or read: never markup.
  auto* heading = new QLabel(title);
  heading->setTextFormat(Qt::PlainText);
  heading->setFont(Palette::heavyFont(18));
  heading->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::css(Palette::ink())));
  auto* body = new QLabel(message);
  body->setTextFormat(Qt::PlainText);
  body->setWordWrap(true);
  body->setFont(Palette::font(14));
  body->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::css(Palette::slate())));
  column->addWidget(heading);
  column->addWidget(body);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  cancel_ = new ActionButton(QStringLiteral("取消"), ActionButton::Kind::Text);
  confirm_ = new ActionButton(QStringLiteral("确认"), ActionButton::Kind::Filled);
  buttons->addWidget(cancel_);
  buttons->addWidget(confirm_);
  column->addLayout(buttons);
  // Escape and the window's close button also go through QDialog's reject, so only the confirm
  // button yields Accepted.
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(confirm_, &QPushButton::clicked, this, &QDialog::accept);
}

bool showConfirmDialog(QWidget* parent, const QString& message, const QString& title) {
  // The QPointer follows the dialog through exec(), whose nested event loop can destroy it, e.g.
  // when its parent is deleted.
  QPointer<ConfirmDialog> dialog = new ConfirmDialog(message, title, parent);
  const int code = dialog->exec();
  // A dialog destroyed during exec counts as a no.
  if (dialog.isNull()) {
    return false;
  }
  // Deleted here because it has a parent and would otherwise live as long as that parent.
  delete dialog.data();
  return code == QDialog::Accepted;
}

}  // namespace zorvane::screens
