#pragma once

// The disclaimer as a modal dialog. Required form: cannot be dismissed by clicking outside, a
// checkbox that must be ticked before "确认并继续使用" is enabled. Reading form: the version line
// and "关闭"; a click outside it closes it (it is a pop-up window, as a menu is). Only the
// confirm button of the required form accepts.

#include <QDialog>

class QCheckBox;
class QPushButton;

namespace zorvane::screens {

class DisclaimerDialog : public QDialog {
  Q_OBJECT

 public:
  DisclaimerDialog(bool required, QWidget* parent = nullptr);

  bool required() const { return required_; }
  // Required form only (null in the reading form).
  QCheckBox* agreeBox() const { return agree_; }
  QPushButton* confirmButton() const { return confirm_; }
  // Reading form only (null in the required form).
  QPushButton* closeButton() const { return close_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  bool required_;
  QCheckBox* agree_ = nullptr;
  QPushButton* confirm_ = nullptr;
  QPushButton* close_ = nullptr;
};

// Shows the dialog modally; true only when the user accepted (required form).
bool showDisclaimerAgreementDialog(QWidget* parent, bool required);

}  // namespace zorvane::screens
