#pragma once

// A vertical one-pixel line-grey line between side-by-side sections of one panel.

#include <QWidget>

namespace zorvane::screens {

class VerticalPanelDivider : public QWidget {
  Q_OBJECT

 public:
  explicit VerticalPanelDivider(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace zorvane::screens
