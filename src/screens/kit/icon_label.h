#pragma once

// One Material icon drawn in a colour, as a fixed-size square.

#include <QColor>
#include <QString>
#include <QWidget>

namespace zorvane::screens {

class IconLabel : public QWidget {
  Q_OBJECT

 public:
  IconLabel(const QString& icon, const QColor& color, int pixelSize, QWidget* parent = nullptr);

  const QString& icon() const { return icon_; }
  QColor color() const { return color_; }
  void setIcon(const QString& icon, const QColor& color);

  QSize sizeHint() const override { return {size_, size_}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString icon_;
  QColor color_;
  int size_;
};

}  // namespace zorvane::screens
