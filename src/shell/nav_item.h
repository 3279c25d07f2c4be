#pragma once

// One page tab of the top navigation: the page's label on one line; the selected tab is red,
// heavier, with a short red bar under the label; the others slate.

#include <QAbstractButton>

namespace zorvane::shell {

class NavItem : public QAbstractButton {
  Q_OBJECT

 public:
  NavItem(const QString& label, bool selected, QWidget* parent = nullptr);

  bool selected() const { return selected_; }
  void setSelected(bool selected);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  bool selected_;
  bool hovered_ = false;
};

}  // namespace zorvane::shell
