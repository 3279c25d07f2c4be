#pragma once

// A bar filling a fraction (0..1) of the height it is given, from the bottom, with rounded top
// corners (radius 3) and a flat bottom.

#include <QColor>
#include <QWidget>

namespace zorvane::screens {

class VerticalBar : public QWidget {
  Q_OBJECT

 public:
  VerticalBar(const QColor& color, double fraction, QWidget* parent = nullptr);

  double fraction() const { return fraction_; }
  QColor color() const { return color_; }
  // The filled rectangle at the current size (empty for fraction 0).
  QRectF barRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor color_;
  double fraction_;
};

}  // namespace zorvane::screens
