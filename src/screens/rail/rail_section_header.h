#pragma once

// A section heading of the left rail: the title (heavy 15-pixel ink) on a very light background,
// with an optional button at the right end.

#include <QString>
#include <QWidget>

namespace zorvane::screens {

class ElidedLabel;

class RailSectionHeader : public QWidget {
  Q_OBJECT

 public:
  RailSectionHeader(const QString& title, QWidget* button = nullptr, QWidget* parent = nullptr);

  QString title() const;
  QWidget* button() const { return button_; }

  static constexpr int kHeight = 44;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ElidedLabel* title_;
  QWidget* button_;
};

}  // namespace zorvane::screens
