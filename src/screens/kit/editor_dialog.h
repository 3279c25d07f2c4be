#pragma once

// The common frame of the editor dialogs: a title with a close button (tooltip "关闭"), the
// fields, an optional validation message in bold green, and "取消" / "保存" at the bottom right.
// Closing or cancelling gives no result; subclasses validate in save() and accept() when done.
// With a submitter, accepting first writes the result: the dialog closes once the write is done
// and stays open with its fields when the write is refused, saying why.

#include <QDialog>
#include <QPointer>
#include <QString>

#include <functional>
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

  // Writes the accepted result and calls `done` with a null text when written, else with the
  // system's text of the failure.
  using Submitter = std::function<void(std::function<void(const QString& error)> done)>;

  QString title() const;
  QString validationMessage() const;
  // The system's text behind the validation message of a refused save (its tooltip).
  QString validationDetail() const;
  void setSubmitter(Submitter submitter) { submitter_ = std::move(submitter); }
  bool submitting() const { return submitting_; }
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
  // Closes with the result, after the submitter has written it when there is one.
  void accept() override;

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
  Submitter submitter_;
  bool submitting_ = false;
};

}  // namespace zorvane::screens
