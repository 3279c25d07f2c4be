#pragma once

// The labelled text field of the editors: an outlined box with rounded corners (radius 8) whose
// label floats on the top border. Numeric fields accept any text; the editors parse it on save.

#include <QString>
#include <QWidget>

class QLineEdit;
class QPlainTextEdit;

namespace zorvane::screens {

class HoldingTextField : public QWidget {
  Q_OBJECT

 public:
  enum class Kind { Text, Number, MultiLine };

  // Notes (MultiLine) show three lines; the other kinds one.
  HoldingTextField(const QString& label, Kind kind = Kind::Text, const QString& text = QString(),
                   QWidget* parent = nullptr);

  const QString& label() const { return label_; }
  Kind kind() const { return kind_; }
  QString text() const;
  void setText(const QString& text);

  // The editor inside: a line edit for one-line fields, a plain text edit for notes.
  QLineEdit* lineEdit() const { return line_; }
  QPlainTextEdit* textEdit() const { return multi_; }
  QWidget* editor() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QString label_;
  Kind kind_;
  QLineEdit* line_ = nullptr;
  QPlainTextEdit* multi_ = nullptr;
};

// The outlined, floating-label decoration shared by every field of the editors: paints the
// border over `rect` and the label on its top edge, in red while the field has the focus.
void holdingInputDecoration(class QPainter& painter, const QRect& rect, const QString& label,
                            bool focused);

}  // namespace zorvane::screens
