#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace zorvane::screens {

class ElidedLabel;

// A small figure: the label (11, secondary grey) over the value (13, heaviest weight, in the
// value colour, shrunk to fit one line).
class MiniStat : public QWidget {
 public:
  MiniStat(const QString& label, const QString& value, const QColor& valueColor,
           QWidget* parent = nullptr);

  const QString& label() const { return label_; }
  const QString& value() const { return value_; }
  QColor valueColor() const { return valueColor_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString label_;
  QString value_;
  QColor valueColor_;
};

}  // namespace zorvane::screens
