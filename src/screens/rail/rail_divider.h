#pragma once

// A horizontal one-pixel line-grey divider between the sections of the left rail.

#include <QWidget>

namespace zorvane::screens {

class RailDivider : public QWidget {
  Q_OBJECT

 public:
  explicit RailDivider(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace zorvane::screens
