#pragma once

// The common frame of the editor dialogs: a title with a close button (tooltip "关闭"), the
// fields, an optional validation message in bold green, and "取消" / "保存" at the bottom right.
// Closing or cancelling gives no result; subclasses validate in save() and accept() when done.

#include <QDialog>
#include <QPointer>
#include <QString>

#include <type_traits>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace zorvane::screens {
class IconButton;
}

namespace zorvane::screens {

class EditorDialog : public QDialog {
  Q_OBJECT

 public:
  EditorDialog(const QString& title, int width, QWidget* parent = nullptr);

  QString title() const;
  QString validationMessage() const;
  QPushButton* saveButton() const { return saveButton_; }
  QPushButton* cancelButton() const { return cancelButton_; }
  screens::IconButton* closeButton() const { return closeButton_; }

  // Runs `dialog` modally, then deletes it; returns its result() when it was accepted, none when
  // it was cancelled or destroyed while open.
  template <typename Dialog>
  static auto execForResult(Dialog* dialog) {
    using Result = std::decay_t<decltype(dialog->result())>;
    QPointer<Dialog> guard = dialog;
    const int code = guard->exec();
    if (guard.isNull()) {
      return Result{};
    }
    Result result = code == QDialog::Accepted ? guard->result() : Result{};
    delete guard.data();
    return result;
  }

 public slots:
  // Checks the fields; either sets the validation message or closes with the result.
  virtual void save() = 0;

 protected:
  QVBoxLayout* fieldsLayout() const { return fields_; }
  void setValidationMessage(const QString& message);

 private:
  QLabel* title_;
  QLabel* validation_;
  QVBoxLayout* fields_;
  QPushButton* saveButton_;
  QPushButton* cancelButton_;
  screens::IconButton* closeButton_;
};

}  // namespace zorvane::screens
