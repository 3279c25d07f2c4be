/*
 * Builds a fixed-width modal editor with a title and close button, a column for fields, a hidden
 * validation line, and cancel and save buttons. Cancel and close reject; save calls save(). When a
 * submitter is set, accept hands it a completion callback instead of closing: a null error closes
 * the dialog, and any other string keeps it open with the reason shown and the system detail in
 * the tooltip.
 */
#include "screens/kit/editor_dialog.h"

#include "screens/kit/action_button.h"
#include "screens/kit/icon_button.h"
#include "screens/kit/palette.h"
#include "screens/kit/plain_tool_tip.h"
#include "screens/page/save_failure.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace zorvane::screens {

using screens::ActionButton;
using screens::IconButton;
using screens::Palette;

EditorDialog::EditorDialog(const QString& title, int width, QWidget* parent) : QDialog(parent) {
  setWindowTitle(title);
  setModal(true);
  setFixedWidth(width);
  setAutoFillBackground(true);
  QPalette colors = palette();
  colors.setColor(QPalette::Window, Palette::white());
  setPalette(colors);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(24, 18, 24, 20);
  column->setSpacing(14);

  auto* header = new QHBoxLayout;
  title_ = new QLabel(title);
  title_->setFont(Palette::heavyFont(18));
  title_->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::css(Palette::ink())));
  closeButton_ = new IconButton(QStringLiteral("close"), Palette::secondaryGrey(), QStringLiteral("关闭"), 20);
  header->addWidget(title_, 1);
  header->addWidget(closeButton_, 0, Qt::AlignRight | Qt::AlignTop);
  column->addLayout(header);

  // Placed before the validation line, so fields added later appear above the message and the
  // buttons.
  fields_ = new QVBoxLayout;
  fields_->setSpacing(12);
  fields_->setContentsMargins(0, 0, 0, 0);
  column->addLayout(fields_);

  validation_ = new QLabel;
  validation_->setFont(Palette::boldFont(13));
  validation_->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::css(Palette::green())));
  validation_->setWordWrap(true);
  validation_->hide();
  column->addWidget(validation_);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  cancelButton_ = new ActionButton(QStringLiteral("取消"), ActionButton::Kind::Text);
  saveButton_ = new ActionButton(QStringLiteral("保存"), ActionButton::Kind::Filled, QStringLiteral("save"));
  // As the default button, pressing Enter in the dialog presses save.
  saveButton_->setDefault(true);
  buttons->addWidget(cancelButton_);
  buttons->addWidget(saveButton_);
  column->addLayout(buttons);

  connect(closeButton_, &QToolButton::clicked, this, &QDialog::reject);
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
  connect(saveButton_, &QPushButton::clicked, this, [this] { save(); });
}

QString EditorDialog::title() const {
  return title_->text();
}

QString EditorDialog::validationMessage() const {
  // A hidden label reads as no message, even if older text is still set on it.
  return validation_->isHidden() ? QString() : validation_->text();
}

QString EditorDialog::validationDetail() const { return validation_->toolTip(); }

void EditorDialog::setValidationMessage(const QString& message) {
  validation_->setText(message);
  // Each new message drops the previous detail tooltip; a caller that wants one sets it
  // afterwards, as accept does.
  validation_->setToolTip(QString());
  validation_->setVisible(!message.isEmpty());
}

void EditorDialog::accept() {
  // Without a submitter the dialog simply closes as accepted.
  if (!submitter_) {
    QDialog::accept();
    return;
  }
  // A second accept while a submission is pending is ignored, e.g. when Enter is pressed twice.
  if (submitting_) {
    return;
  }
  submitting_ = true;
  // Save stays disabled and the old message stays cleared until the callback runs.
  saveButton_->setEnabled(false);
  setValidationMessage(QString());
  // The callback may run after the dialog has been destroyed; the QPointer turns that case into a
  // no-op.
  QPointer<EditorDialog> self(this);
  submitter_([self](const QString& error) {
    if (!self) {
      return;
    }
    self->submitting_ = false;
    self->saveButton_->setEnabled(true);
    // Only a null string means success; an empty but non-null error still counts as a failure.
    if (error.isNull()) {
      self->QDialog::accept();
      return;
    }
    // The fields stay as typed; the reason is said here, the system's text in the tooltip.
    const SaveFailure failure = SaveFailure::of(error);
    self->setValidationMessage(QStringLiteral("保存失败：") + failure.reason);
    // Set after setValidationMessage, because that call clears the tooltip.
    self->validation_->setToolTip(plainToolTip(failure.detail));
  });
}

}  // namespace zorvane::screens
