#pragma once

// The shadow pool page's search field: a one-line text field with the floating label
// "搜索代码/名称" and a search icon at its start. Escape clears it; the window's Ctrl+F puts the
// keyboard into it.

#include <QString>
#include <QWidget>

class QLineEdit;

namespace zorvane::screens {

class PoolSearchField : public QWidget {
 public:
  explicit PoolSearchField(QWidget* parent = nullptr);

  QLineEdit* lineEdit() const { return edit_; }
  QString text() const;

  static constexpr int kWidth = 230;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* edit_;
};

}  // namespace zorvane::screens
