#pragma once

// A state label: a 25-high pill in the state's tone (background at 11 %, border at 35 %), an
// optional 13-pixel icon and the label in heavy 12-pixel text, cut with an ellipsis.

#include <QColor>
#include <QString>
#include <QWidget>

namespace zorvane::screens {

class BadgePill : public QWidget {
  Q_OBJECT

 public:
  BadgePill(const QString& label, const QColor& tone, const QString& icon = QString(),
            QWidget* parent = nullptr);

  const QString& label() const { return label_; }
  QColor tone() const { return tone_; }
  const QString& icon() const { return icon_; }
  // The label as drawn at the current width.
  QString displayedLabel() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  static constexpr int kHeight = 25;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int _textLeft() const;

  QString label_;
  QColor tone_;
  QString icon_;
};

}  // namespace zorvane::screens
