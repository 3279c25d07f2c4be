#pragma once

// A yes/no question before a deletion: title, message, "取消" and "确认". Any way of closing
// other than "确认" answers no.

#include <QDialog>
#include <QString>

class QPushButton;

namespace zorvane::screens {

class ConfirmDialog : public QDialog {
  Q_OBJECT

 public:
  ConfirmDialog(const QString& message, const QString& title, QWidget* parent = nullptr);

  QString message() const { return message_; }
  QPushButton* confirmButton() const { return confirm_; }
  QPushButton* cancelButton() const { return cancel_; }
  // True once "确认" was pressed.
  bool confirmed() const { return result() == QDialog::Accepted; }

 private:
  QString message_;
  QPushButton* confirm_;
  QPushButton* cancel_;
};

// Opens the confirm dialog modally; true only when "确认" was pressed.
bool showConfirmDialog(QWidget* parent, const QString& message, const QString& title);

}  // namespace zorvane::screens
